// The picture size a video object layer header announces, read as xvid reads
// it: headers with every optional field that moves the size, judged against
// the size xvid takes from the same bytes; the headers that announce no size
// that can be read; and the search of an entry for a header of another size.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "decoders/tessel/CXvidDecoder.h"
#include "decoders/tessel/VideoObjectLayer.h"
#include "tests/common/CaseNames.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

using tessel::PictureSize;
using mpeg4fixtures::LayerHeaderFields;
using test_names::PrintTo;

// videoObjectLayerSize reads the bits after the four-byte start code, so the tests strip the start
// code first.
std::span<const uint8_t> afterStartCode(const std::vector<uint8_t>& header) {
    return std::span<const uint8_t>(header).subspan(4);
}

struct LayerCase {
    const char* name;
    LayerHeaderFields fields;
    std::optional<PictureSize> size;  // none: no size can be read
};

// The fixed-rate cases check the width of the increment field: the bits needed for resolution − 1,
// at least one. So 1 and 2 take 1 bit, 3 takes 2, 32 takes 5 (31) and 65535 takes 16 (65534). A
// wrong width would shift the size that follows it. A non-rectangular shape, or a resolution of 0,
// gives no size.
const LayerCase kLayerCases[] = {
    {"plain", {.width = 720, .height = 576}, PictureSize{720, 576}},
    {"every optional field before the size",
     {.width = 352, .height = 288, .layerIdentifier = true, .extendedPixelAspect = true, .controlParameters = true,
      .bufferVerifier = true, .timeResolution = 30000, .fixedRate = true},
     PictureSize{352, 288}},
    {"control parameters without buffer verifier", {.width = 720, .height = 480, .controlParameters = true},
     PictureSize{720, 480}},
    {"fixed rate at resolution 1 takes one bit", {.width = 176, .height = 144, .timeResolution = 1, .fixedRate = true},
     PictureSize{176, 144}},
    {"fixed rate at resolution 2 takes one bit", {.width = 720, .height = 240, .timeResolution = 2, .fixedRate = true},
     PictureSize{720, 240}},
    {"fixed rate at resolution 3 takes two bits", {.width = 720, .height = 288, .timeResolution = 3, .fixedRate = true},
     PictureSize{720, 288}},
    {"fixed rate at resolution 32 takes five bits",
     {.width = 320, .height = 240, .timeResolution = 32, .fixedRate = true}, PictureSize{320, 240}},
    {"fixed rate at resolution 65535 takes sixteen bits",
     {.width = 640, .height = 480, .timeResolution = 65535, .fixedRate = true}, PictureSize{640, 480}},
    {"another layer start code", {.width = 480, .height = 272, .startCodeLow = 0x2F}, PictureSize{480, 272}},
    {"binary shape", {.shape = 1}, std::nullopt},
    {"binary shape only", {.shape = 2}, std::nullopt},
    {"grayscale shape", {.shape = 3}, std::nullopt},
    {"time resolution 0", {.timeResolution = 0, .fixedRate = true}, std::nullopt},
};

class LayerSize : public ::testing::TestWithParam<LayerCase> {};

// The reader's size is checked against the size xvid takes from the same bytes, not only against
// the expected value.
TEST_P(LayerSize, IsTheSizeXvidTakesFromTheSameHeader) {
    const LayerCase& c = GetParam();
    const std::vector<uint8_t> header = mpeg4fixtures::layerHeader(c.fields);
    EXPECT_EQ(tessel::videoObjectLayerSize(afterStartCode(header)), c.size);
    // Headers whose size cannot be read are not fed to xvid.
    if (!c.size) return;
    CXvidDecoder xvid;
    ASSERT_TRUE(xvid.hasCodec());
    // Decoding the header alone, with no output, leaves xvid at the size it read.
    xvid.Decode(header.data(), nullptr, uint32_t(header.size()), 1);
    EXPECT_EQ((PictureSize{xvid.width(), xvid.height()}), *c.size);
}

INSTANTIATE_TEST_SUITE_P(Mpeg4, LayerSize, ::testing::ValuesIn(kLayerCases), test_names::RowName());

TEST(Mpeg4LayerSize, AHeaderCutBeforeItsHeightEndsAnnouncesNothing) {
    const std::vector<uint8_t> header = mpeg4fixtures::layerHeader({.width = 8191, .height = 8191});
    // The start code, then 9 + 1 + 4 + 1 + 2 + 1 + 16 + 1 + 1 + 1 + 13 + 1 + 13 bits: the height's last bit
    // is the last of the header's first 12 bytes.
    for (size_t kept = 4; kept < 12; ++kept) {
        SCOPED_TRACE(kept);
        EXPECT_EQ(tessel::videoObjectLayerSize(std::span<const uint8_t>(header).subspan(4, kept - 4)), std::nullopt);
    }
    EXPECT_EQ(tessel::videoObjectLayerSize(std::span<const uint8_t>(header).subspan(4, 8)),
              (PictureSize{8191, 8191}));
}

// The encoder's own sequence headers, of every size with a code.
TEST(Mpeg4LayerSize, TheEncodersSequenceHeadersAnnounceTheirOwnSize) {
    for (const int height : {576, 480, 288, 240}) {
        SCOPED_TRACE(height);
        const auto group = mpeg4fixtures::encodeMovingPictures({.height = height, .frameCount = 1});
        const PictureSize own{720, height};
        // The search reports only a header whose size differs from the one given, so a group's own
        // header is found only against the other size.
        EXPECT_EQ(tessel::firstForeignLayer(group.sequenceHeader, own), std::nullopt);
        const auto foreign = tessel::firstForeignLayer(group.sequenceHeader, {720, height == 576 ? 480 : 576});
        ASSERT_TRUE(foreign.has_value());
        EXPECT_EQ(foreign->announced, own);
        // A frame holding no layer header finds nothing, even against a 1 x 1 size.
        EXPECT_EQ(tessel::firstForeignLayer(group.frames[0], {1, 1}), std::nullopt);
    }
}

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(Mpeg4LayerSize, TheFirstHeaderOfAnotherSizeIsFoundAtAnyByte) {
    const PictureSize pal{720, 576};
    // The default fields give 720 x 576, which the search passes over.
    const std::vector<uint8_t> own = mpeg4fixtures::layerHeader({});
    const std::vector<uint8_t> huge = mpeg4fixtures::layerHeader({.width = 8191, .height = 8191});
    const std::vector<uint8_t> picture = {0x00, 0x00, 0x01, 0xB6, 0x10, 0x20, 0x30};
    struct SearchCase {
        const char* name;
        std::vector<uint8_t> entry;
        std::optional<size_t> offset;
        std::optional<PictureSize> announced;
    };
    // The offset is where the start code begins. A header found but cut short still reports its
    // offset, with no size. Start codes ending 0x20 and 0x25 count as layer headers; one ending
    // 0x30 does not.
    const SearchCase cases[] = {
        {"a picture alone", picture, std::nullopt, std::nullopt},
        {"the group's own size before a picture", joined({own, picture}), std::nullopt, std::nullopt},
        {"another size behind the own one and an odd byte", joined({own, {0x7F}, huge, picture}), own.size() + 1,
         PictureSize{8191, 8191}},
        {"another size inside a picture", joined({picture, huge}), picture.size(), PictureSize{8191, 8191}},
        {"a header cut at the entry's end", joined({picture, {0x00, 0x00, 0x01, 0x25, 0x08}}), picture.size(),
         std::nullopt},
        {"a start code in the last bytes", joined({picture, {0x00, 0x00, 0x01, 0x20}}), picture.size(), std::nullopt},
        {"a start code that is not a layer's", joined({picture, {0x00, 0x00, 0x01, 0x30, 0xFF, 0xFF}}), std::nullopt,
         std::nullopt},
        {"fewer bytes than a start code", {0x00, 0x01, 0x20}, std::nullopt, std::nullopt},
        {"nothing", {}, std::nullopt, std::nullopt},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto foreign = tessel::firstForeignLayer(c.entry, pal);
        // An offset is expected exactly when the search finds something, so presence is asserted
        // before the fields are compared.
        ASSERT_EQ(foreign.has_value(), c.offset.has_value());
        if (!foreign) continue;
        EXPECT_EQ(foreign->offset, *c.offset);
        // announced is nullopt when the header was found but its size could not be read.
        EXPECT_EQ(foreign->announced, c.announced);
    }
}

}  // namespace
