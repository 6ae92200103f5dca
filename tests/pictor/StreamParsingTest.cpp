// The header pass over hand-built streams: one row per result code and per
// edge case of the marker loop, the segment parsers, the colour decision and
// the MCU geometry.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "JpegStreamDecoder.h"
#include "StreamBuilder.h"
#include "tests/common/CaseNames.h"

namespace pictor_test {
namespace {

using pictor::CJpegStreamDecoder;
using test_names::PrintTo;

// Fields start at -1 so an output that ReadHeader leaves unset shows in a failed comparison.
struct Header {
    int32_t code = 0;
    int width = -1;
    int height = -1;
    int components = -1;
    int colour = -1;
    int samplingClass = -1;
};

// SetSource gets the bytes' pointer and size and must come before ReadHeader; callers keep the
// vector alive for as long as they use the decoder.
Header readHeader(CJpegStreamDecoder& decoder, const std::vector<uint8_t>& bytes)
{
    decoder.SetSource(bytes.data(), bytes.size());
    Header h;
    h.code = decoder.ReadHeader(h.width, h.height, h.components, h.colour, h.samplingClass);
    return h;
}

// build makes a fresh stream each time a row runs, so rows share no builder state.
struct CodeCase {
    const char* name;
    std::function<StreamBuilder()> build;
    int32_t expected;
};

// A complete 8 x 8 grey picture: tables, frame, one scan of two zero bytes and EOI.
StreamBuilder greyStream() { return StreamBuilder().greyHeader().greyScan().eoi(); }

// DHT payload with the given class/id byte and code-length counts, and as
// many symbol bytes as the counts ask for, give or take extraBytes.
std::vector<uint8_t> dhtPayload(int tableByte, std::vector<int> counts, int extraBytes = 0)
{
    // Counts past the sixteenth are ignored and missing ones are 0. E.g. dhtPayload(0x00, {0, 4},
    // -2) is the class byte, 16 counts and 2 symbol bytes where 4 are asked for.
    std::vector<uint8_t> payload{static_cast<uint8_t>(tableByte)};
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        const int n = i < static_cast<int>(counts.size()) ? counts[i] : 0;
        payload.push_back(static_cast<uint8_t>(n));
        total += n;
    }
    // Symbol bytes are zeros; only the counts and how many bytes follow matter to the rows that
    // use this.
    payload.insert(payload.end(), static_cast<size_t>(total + extraBytes), 0);
    return payload;
}

// Each row is a stream that ends the header pass with one result code: kOk for a picture and for
// EOI before any scan, kEndOfData when the bytes run out, and its own code for each malformed
// table, frame, scan or length.
const CodeCase kCodeCases[] = {
    {"GreyPictureIsAccepted", [] { return greyStream(); }, pictor::kOk},
    {"EoiBeforeAnyScan", [] { return StreamBuilder().greyHeader().eoi(); }, pictor::kOk},
    {"LosslessFrameIsNotSupported",
     [] { return StreamBuilder().soi().sof(0xC3, 8, 8, {{1, 1, 1, 0}}).eoi(); }, pictor::kNotSupported},
    {"TwelveBitPrecisionIsNotSupported",
     [] { return StreamBuilder().soi().sof(0xC1, 8, 8, {{1, 1, 1, 0}}, 12).eoi(); }, pictor::kNotSupported},
    {"SequentialScanOfOneOfThreeComponents",
     [] {
         // A sequential (0xC0) scan naming only component 1 of three; the progressive test below
         // shows the same single-component scan accepted in a 0xC2 frame.
         return StreamBuilder().soi().dqt(0).dht(0).dht(0x10).sof(0xC0, 16, 16, {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}})
             .sos({{1, 0}}).eoi();
     },
     pictor::kNotSupported},
    {"OversubscribedHuffmanCodes",
     [] { return StreamBuilder().soi().segment(0xC4, dhtPayload(0x00, {2})).eoi(); }, pictor::kInternalFailure},
    {"NoMarkerAtAll", [] { return StreamBuilder().raw({1, 2, 3, 4, 5, 6, 7, 8}); }, pictor::kEndOfData},
    {"EmptyData", [] { return StreamBuilder(); }, pictor::kEndOfData},
    {"DataEndsBeforeFirstScan", [] { return StreamBuilder().greyHeader(); }, pictor::kEndOfData},
    {"SegmentRunsPastTheEnd", [] { return StreamBuilder().soi().raw({0xFF, 0xE1, 0x00, 0x40, 1, 2, 3}); },
     pictor::kEndOfData},
    {"App0LengthFieldAtTheEnd", [] { return StreamBuilder().soi().raw({0xFF, 0xE0, 0x00, 0x10}); }, pictor::kEndOfData},
    {"DqtRunsPastTheEnd", [] { return StreamBuilder().soi().raw({0xFF, 0xDB, 0x00, 0x43, 0x00, 1, 1}); },
     pictor::kEndOfData},
    {"HuffmanCountsAddUpTo257",
     [] { return StreamBuilder().soi().segment(0xC4, dhtPayload(0x00, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2})).eoi(); },
     pictor::kBadHuffmanTable},
    {"HuffmanCountsExceedTheSegment",
     [] { return StreamBuilder().soi().segment(0xC4, dhtPayload(0x00, {0, 4}, -2)).eoi(); },
     pictor::kBadHuffmanTable},
    {"HuffmanTableIdFour", [] { return StreamBuilder().soi().dht(0x04).eoi(); }, pictor::kBadHuffmanTable},
    {"ScanSelectsHuffmanTableFour",
     [] { return StreamBuilder().greyHeader().sos({{1, 0x04}}).eoi(); }, pictor::kBadHuffmanTable},
    {"QuantisationTableIdFour", [] { return StreamBuilder().soi().dqt(0x04).eoi(); }, pictor::kBadQuantTable},
    {"FrameSelectsQuantisationTableFour",
     [] { return StreamBuilder().soi().sof(0xC0, 8, 8, {{1, 1, 1, 4}}).eoi(); }, pictor::kBadQuantTable},
    {"ScanOfNoComponents", [] { return StreamBuilder().greyHeader().sos({}).eoi(); }, pictor::kBadScan},
    {"ScanOfFiveComponents",
     [] { return StreamBuilder().greyHeader().sos({{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}).eoi(); },
     pictor::kBadScan},
    {"DqtWithOneByteLeftOver",
     [] {
         // 65 bytes for one 8-bit table plus one more, so the length field says 68 where 67 holds
         // a whole table.
         std::vector<uint8_t> payload(65, 1);
         payload[0] = 0;
         payload.push_back(0);
         return StreamBuilder().soi().segment(0xDB, payload).eoi();
     },
     pictor::kBadSegmentLength},
    {"DhtWithSixteenStrayBytes",
     [] { return StreamBuilder().soi().segment(0xC4, dhtPayload(0x00, {1}, 16)).eoi(); }, pictor::kBadSegmentLength},
    {"DhtWithOneStrayByte",
     [] { return StreamBuilder().soi().segment(0xC4, dhtPayload(0x00, {1}, 1)).eoi(); }, pictor::kBadSegmentLength},
    {"FrameLength18ForThreeComponents",
     [] {
         // Three components need 6 + 3 * 3 = 15 payload bytes (length 17); the trailing 0 makes 16
         // (length 18).
         StreamBuilder b;
         b.soi().segment(0xC0, {8, 0, 8, 0, 8, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0, 0});
         return b.eoi();
     },
     pictor::kBadSegmentLength},
    {"ScanLengthDisagreesWithItsComponents",
     [] { return StreamBuilder().greyHeader().segment(0xDA, {1, 1, 0, 0, 63, 0, 0}).eoi(); }, pictor::kBadSegmentLength},
    {"RestartSegmentOfLength5", [] { return StreamBuilder().soi().segment(0xDD, {0, 1, 0}).eoi(); },
     pictor::kBadSegmentLength},
    {"SegmentLengthBelowTwo", [] { return StreamBuilder().soi().raw({0xFF, 0xE1, 0x00, 0x01, 0, 0}).eoi(); },
     pictor::kBadSegmentLength},
    {"CommentLengthBelowTwo", [] { return StreamBuilder().soi().raw({0xFF, 0xFE, 0x00, 0x00, 0, 0}).eoi(); },
     pictor::kBadSegmentLength},
    {"ScanNamesAComponentTheFrameLacks",
     [] { return StreamBuilder().greyHeader().sos({{9, 0}}).eoi(); }, pictor::kBadComponentId},
    {"ScanBeforeAnyFrame", [] { return StreamBuilder().soi().sos({{1, 0}}).eoi(); }, pictor::kBadComponentId},
    {"GreyFrameSampled2x2", [] { return StreamBuilder().soi().sof(0xC0, 8, 8, {{1, 2, 2, 0}}).eoi(); },
     pictor::kBadSampling},
    {"FrameOfFiveComponents",
     [] {
         // Five components, one more than the header pass accepts.
         return StreamBuilder().soi().sof(0xC0, 8, 8, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}, {5, 1, 1, 0}})
             .eoi();
     },
     pictor::kBadFrame},
    {"ComponentSampled0x1", [] { return StreamBuilder().soi().sof(0xC0, 8, 8, {{1, 0, 1, 0}}).eoi(); },
     pictor::kBadFrame},
    {"SecondFrameHeader",
     [] { return StreamBuilder().greyHeader().sof(0xC0, 16, 16, {{1, 1, 1, 0}}).greyScan().eoi(); }, pictor::kBadFrame},
};

class ResultCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ResultCodes, HeaderPassReturnsTheCode)
{
    // A fresh decoder per row, so no table or frame from another row carries over.
    CJpegStreamDecoder decoder;
    EXPECT_EQ(readHeader(decoder, GetParam().build().bytes).code, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Streams, ResultCodes, ::testing::ValuesIn(kCodeCases),
                         test_names::RowName());

// Frame markers other than 0xC0, 0xC1 and 0xC2: the lossless, differential and arithmetic-coded
// processes of the JPEG standard, each to be refused while the header is read, before any scan.
TEST(ResultCodes, EveryOtherCodingProcessIsRefusedInTheHeaderPass)
{
    for (const int marker : {0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
        CJpegStreamDecoder decoder;
        const StreamBuilder b = StreamBuilder().soi().sof(marker, 8, 8, {{1, 1, 1, 0}}).eoi();
        EXPECT_EQ(readHeader(decoder, b.bytes).code, pictor::kNotSupported) << std::hex << marker;
    }
}

TEST(StreamParsing, QuantisationTablesFillTheirSlotsAndAreReplaced)
{
    // 0x11: high nibble 1 marks 16-bit entries, low nibble id 1. Entry k is sent big-endian as k *
    // 256 + 200 + k % 50, e.g. entry 63 is 16128 + 213 = 16341.
    std::vector<uint8_t> sixteenBit{0x11};
    for (int k = 0; k < 64; ++k) {
        sixteenBit.push_back(static_cast<uint8_t>(k));  // high byte
        sixteenBit.push_back(static_cast<uint8_t>(200 + k % 50));
    }
    StreamBuilder b;
    // Table 0 is sent twice (5, then 9), table 2 once with 7, table 1 in 16 bits, table 3 never.
    b.soi().dqt(0x00, 5).dqt(0x02, 7).dqt(0x00, 9).segment(0xDB, sixteenBit).eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    ASSERT_NE(decoder.quantTable(0), nullptr);
    EXPECT_EQ(decoder.quantTable(0)->raw[0], 9) << "the second table of id 0 replaces the first";
    EXPECT_EQ(decoder.quantTable(2)->raw[63], 7);
    EXPECT_EQ(decoder.quantTable(3), nullptr);
    // 16-bit entries: 128 bytes read, each kept whole.
    ASSERT_NE(decoder.quantTable(1), nullptr);
    EXPECT_EQ(decoder.quantTable(1)->raw[0], 200);
    EXPECT_EQ(decoder.quantTable(1)->raw[63], 63 * 256 + 200 + 63 % 50);
    EXPECT_EQ(decoder.quantTable(1)->prepared[63], 63 * 256 + 200 + 63 % 50) << "the last entry is the last in both orders";
}

TEST(StreamParsing, HuffmanTablesGoToTheSlotsOfTheirClass)
{
    StreamBuilder b;
    // 0x01 is class 0 (DC) id 1 and 0x13 is class 1 (AC) id 3; each must land only in its own
    // class's slot.
    b.soi().dht(0x01).dht(0x13).eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    EXPECT_NE(decoder.dcTable(1), nullptr);
    EXPECT_EQ(decoder.acTable(1), nullptr);
    EXPECT_NE(decoder.acTable(3), nullptr);
    EXPECT_EQ(decoder.dcTable(3), nullptr);
}

TEST(StreamParsing, SamplingClassesAndMcuGeometry)
{
    struct Row {
        std::initializer_list<FrameComponent> components;
        int width;
        int height;
        int samplingClass;
        int mcusPerRow;
        int extraColumns;
        int mcuRows;
        int extraRows;
    };
    // MCUs are 8 samples times the largest factors. E.g. 721 x 17 at 2 x 2: 16 x 16 MCUs, 46 per
    // row (736 columns, 15 extra) and 2 rows (32, 15 extra); 9 x 9 at 1 x 1: 2 MCUs each way, 7
    // extra. A fourth component sampled like luma keeps 4:2:0 or 4:2:2; at 1 x 1 under 2 x 2 luma,
    // and 1 x 2 luma, give kSamplingOther.
    const Row rows[] = {
        {.components = {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}},
         .width = 721,
         .height = 17,
         .samplingClass = pictor::kSampling420,
         .mcusPerRow = 46,
         .extraColumns = 15,
         .mcuRows = 2,
         .extraRows = 15},
        {.components = {{1, 2, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}},
         .width = 720,
         .height = 576,
         .samplingClass = pictor::kSampling422,
         .mcusPerRow = 45,
         .extraColumns = 0,
         .mcuRows = 72,
         .extraRows = 0},
        {.components = {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}},
         .width = 9,
         .height = 9,
         .samplingClass = pictor::kSampling444,
         .mcusPerRow = 2,
         .extraColumns = 7,
         .mcuRows = 2,
         .extraRows = 7},
        {.components = {{1, 1, 1, 0}},
         .width = 352,
         .height = 288,
         .samplingClass = pictor::kSampling444,
         .mcusPerRow = 44,
         .extraColumns = 0,
         .mcuRows = 36,
         .extraRows = 0},
        {.components = {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 2, 2, 0}},
         .width = 32,
         .height = 32,
         .samplingClass = pictor::kSampling420,
         .mcusPerRow = 2,
         .extraColumns = 0,
         .mcuRows = 2,
         .extraRows = 0},
        {.components = {{1, 2, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 2, 1, 0}},
         .width = 32,
         .height = 8,
         .samplingClass = pictor::kSampling422,
         .mcusPerRow = 2,
         .extraColumns = 0,
         .mcuRows = 1,
         .extraRows = 0},
        {.components = {{1, 1, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}},
         .width = 16,
         .height = 16,
         .samplingClass = pictor::kSamplingOther,
         .mcusPerRow = 1,
         .extraColumns = 0,
         .mcuRows = 2,
         .extraRows = 0},
        {.components = {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}},
         .width = 16,
         .height = 16,
         .samplingClass = pictor::kSamplingOther,
         .mcusPerRow = 1,
         .extraColumns = 0,
         .mcuRows = 2,
         .extraRows = 0},
    };
    for (const Row& row : rows) {
        StreamBuilder b;
        // The frame alone, ended by EOI, is enough for the header pass to fill in the geometry.
        b.soi().sof(0xC0, row.width, row.height, row.components).eoi();
        CJpegStreamDecoder decoder;
        const Header h = readHeader(decoder, b.bytes);
        ASSERT_EQ(h.code, pictor::kOk);
        EXPECT_EQ(h.samplingClass, row.samplingClass) << row.width << "x" << row.height;
        EXPECT_EQ(decoder.info().mcusPerRow, row.mcusPerRow);
        EXPECT_EQ(decoder.info().extraColumns, row.extraColumns);
        EXPECT_EQ(decoder.info().mcuRows, row.mcuRows);
        EXPECT_EQ(decoder.info().extraRows, row.extraRows);
    }
}

TEST(StreamParsing, ClassThreeIsRefusedOnlyWhenTheDecodePassSetsUp)
{
    StreamBuilder b;
    // 1 x 2 luma, which the table above classes as kSamplingOther; ReadHeader still returns kOk
    // and the refusal comes from ReadData.
    b.soi().dqt(0).dht(0).dht(0x10).sof(0xC0, 16, 16, {{1, 1, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}})
        .sos({{1, 0}, {2, 0}, {3, 0}}).raw({0, 0, 0, 0}).eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    EXPECT_EQ(decoder.ReadData(), pictor::kNotSupported);
}

TEST(StreamParsing, ProgressiveScanMayNameOneOfThreeComponents)
{
    StreamBuilder b;
    // ss 0, se 0, approximation 0: a DC first scan naming only component 2, which a progressive
    // frame allows.
    b.soi().dqt(0).dht(0).dht(0x10).sof(0xC2, 16, 16, {{1, 2, 2, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}})
        .sos({{2, 0}}, 0, 0, 0).raw({0, 0}).eoi();
    CJpegStreamDecoder decoder;
    EXPECT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    EXPECT_EQ(decoder.info().progressive, 1);
}

TEST(StreamParsing, ColourDecision)
{
    struct Row {
        const char* name;
        bool jfif;
        int adobeTransform;  // -1: no Adobe segment
        int components;
        int colour;
    };
    // Adobe transform 0 means RGB for three components and CMYK for four, 1 YCbCr, 2 YCCK, and 7
    // leaves the colour undetermined; without Adobe, three components are YCbCr with or without
    // JFIF and four are undetermined; one component is grey whatever Adobe says.
    const Row rows[] = {
        {.name = "jfif3", .jfif = true, .adobeTransform = -1, .components = 3, .colour = pictor::kColourYCbCr},
        {.name = "jfif1", .jfif = true, .adobeTransform = -1, .components = 1, .colour = pictor::kColourGrey},
        {.name = "nothing3", .jfif = false, .adobeTransform = -1, .components = 3, .colour = pictor::kColourYCbCr},
        {.name = "jfifAdobe0", .jfif = true, .adobeTransform = 0, .components = 3, .colour = pictor::kColourRgb},
        {.name = "adobe0four", .jfif = false, .adobeTransform = 0, .components = 4, .colour = pictor::kColourCmyk},
        {.name = "adobe1", .jfif = false, .adobeTransform = 1, .components = 3, .colour = pictor::kColourYCbCr},
        {.name = "adobe2", .jfif = false, .adobeTransform = 2, .components = 4, .colour = pictor::kColourYcck},
        {.name = "adobe7", .jfif = false, .adobeTransform = 7, .components = 3, .colour = pictor::kColourUndetermined},
        {.name = "fourWithoutAdobe",
         .jfif = true,
         .adobeTransform = -1,
         .components = 4,
         .colour = pictor::kColourUndetermined},
        {.name = "greyDespiteAdobe2",
         .jfif = false,
         .adobeTransform = 2,
         .components = 1,
         .colour = pictor::kColourGrey},
        {.name = "greyDespiteAdobe1",
         .jfif = false,
         .adobeTransform = 1,
         .components = 1,
         .colour = pictor::kColourGrey},
    };
    for (const Row& row : rows) {
        StreamBuilder b;
        b.soi();
        if (row.jfif) b.jfif();
        if (row.adobeTransform >= 0) b.adobe(row.adobeTransform);
        // Every component is 1 x 1 on table 0 and the scan names all of them, so only the APP
        // segments and component count differ between rows.
        b.dqt(0).dht(0).dht(0x10);
        if (row.components == 1) {
            b.sof(0xC0, 8, 8, {{1, 1, 1, 0}}).sos({{1, 0}});
        } else if (row.components == 3) {
            b.sof(0xC0, 8, 8, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}}).sos({{1, 0}, {2, 0}, {3, 0}});
        } else {
            b.sof(0xC0, 8, 8, {{1, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}}).sos({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
        }
        // Two zero bytes of entropy data, then EOI.
        b.raw({0, 0}).eoi();
        CJpegStreamDecoder decoder;
        const Header h = readHeader(decoder, b.bytes);
        ASSERT_EQ(h.code, pictor::kOk) << row.name;
        EXPECT_EQ(h.colour, row.colour) << row.name;
    }
}

TEST(StreamParsing, JfifAndAdobeFieldsAreRead)
{
    StreamBuilder b;
    // A second APP0 starting JFXX carries extension code 0x13 and is read beside the JFIF one; the
    // Adobe segment gives version 100 and transform 2, and xDensity 72 comes from jfif()'s
    // payload.
    b.soi().jfif().segment(0xE0, {'J', 'F', 'X', 'X', 0, 0x13, 9, 9}).adobe(2).greyHeader().greyScan().eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    const pictor::StreamInfo& info = decoder.info();
    EXPECT_EQ(info.jfifPresent, 1);
    EXPECT_EQ(info.jfifMajorVersion, 1);
    EXPECT_EQ(info.jfifMinorVersion, 2);
    EXPECT_EQ(info.xDensity, 72);
    EXPECT_EQ(info.jfxxPresent, 1);
    EXPECT_EQ(info.extensionCode, 0x13);
    EXPECT_EQ(info.adobePresent, 1);
    EXPECT_EQ(info.adobeVersion, 100);
    EXPECT_EQ(info.adobeTransform, 2);
}

TEST(StreamParsing, App0With13BytesIsSkippedWithoutLookingForJfif)
{
    StreamBuilder b;
    // 13 payload bytes, one short of jfif()'s 14, so the segment is skipped and jfifPresent stays
    // 0.
    b.soi().segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 1, 0, 72, 0, 72, 0}).greyHeader().greyScan().eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    EXPECT_EQ(decoder.info().jfifPresent, 0);
}

TEST(StreamParsing, CommentIsKept)
{
    StreamBuilder b;
    // A COM segment; its 4 payload bytes become commentText.
    b.soi().segment(0xFE, {'c', 'a', 'm', '1'}).greyHeader().greyScan().eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    EXPECT_EQ(decoder.info().commentPresent, 1);
    EXPECT_EQ(decoder.info().commentText, "cam1");
}

TEST(StreamParsing, HeaderPassLeavesThePositionOnTheScanMarker)
{
    StreamBuilder b;
    b.greyHeader();
    // greyHeader ends just before the scan, so this is the offset of its marker.
    const size_t scanAt = b.bytes.size();
    b.greyScan().eoi();
    CJpegStreamDecoder decoder;
    ASSERT_EQ(readHeader(decoder, b.bytes).code, pictor::kOk);
    // ReadHeader stops on the 0xFF of the scan marker, not past the SOS segment.
    EXPECT_EQ(decoder.position(), scanAt);
    EXPECT_EQ(b.bytes[decoder.position()], 0xFF);
    EXPECT_EQ(b.bytes[decoder.position() + 1], 0xDA);
}

TEST(StreamParsing, MarkerSearchSkipsStuffedZerosFillBytesAndForeignBytes)
{
    // Recorder fields behind SOI (with FF 00 among them), fill bytes before
    // a marker, and a stray byte between segments.
    StreamBuilder b;
    // After SOI: recorder bytes with FF 00 pairs, two FF fill bytes before DQT, a stray 0x55 after
    // it, and three FF fill bytes before EOI; none of them may stop the marker search.
    b.soi().raw({0x12, 0xFF, 0x00, 0x34, 0xFF, 0x00}).raw({0xFF, 0xFF}).dqt(0).raw({0x55}).dht(0).dht(0x10)
        .sof(0xC0, 8, 8, {{1, 1, 1, 0}}).greyScan().raw({0xFF, 0xFF, 0xFF, 0xD9});
    CJpegStreamDecoder decoder;
    const Header h = readHeader(decoder, b.bytes);
    ASSERT_EQ(h.code, pictor::kOk);
    EXPECT_EQ(h.width, 8);
    EXPECT_EQ(h.components, 1);
    // 8 x 8 pixels of 3 bytes, 192 bytes, written as B, G, R.
    std::vector<uint8_t> pixels(8 * 8 * 3);
    decoder.SetDestination(pixels.data(), pixels.size(), 8, 24, 8, 3, pictor::kColourBgr);
    EXPECT_EQ(decoder.ReadData(), pictor::kOk) << "FF FF FF D9 ends the stream as EOI";
    // All 8 rows must be written although fill bytes come before EOI.
    EXPECT_EQ(decoder.rowsWritten(), 8);
}

}  // namespace
}  // namespace pictor_test
