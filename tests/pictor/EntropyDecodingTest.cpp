// The strongest check of the decoder: every coefficient block that PICTOR's
// entropy decoding produces equals libjpeg's, for baseline, restart-interval
// and progressive (successive approximation) pictures, with the look-up
// tables built by the plain and by the vector routines; and both build the
// same tables from any code lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "DecoderHarness.h"
#include "HuffDecodeTable.h"
#include "HuffTableCache.h"
#include "PictureMaker.h"
#include "tests/common/CaseNames.h"

namespace pictor_test {
namespace {

using test_names::PrintTo;

struct CoefficientCase {
    const char* name;
    int width;
    int height;
    int components;
    EncodeOptions options;
};

const CoefficientCase kCoefficientCases[] = {
    {"baseline420", 720, 576, 3, encodeWith(75, 2, 2)},
    {"baseline422q90", 720, 576, 3, encodeWith(90, 2, 1)},
    {"baseline444", 352, 288, 3, encodeWith(75, 1, 1)},
    {"grey", 352, 288, 1, encodeWith(75, 1, 1)},
    {"oddSize420", 721, 17, 3, encodeWith(75, 2, 2)},
    {"tiny420", 5, 3, 3, encodeWith(50, 2, 2)},
    {"optimisedTables", 704, 480, 3, encodeWith(60, 2, 2, false, 0, true)},
    {"restartEveryMcu", 352, 288, 3, encodeWith(75, 2, 2, false, 1)},
    {"restartEvery7", 353, 289, 3, encodeWith(75, 2, 1, false, 7)},
    {"greyRestarts", 200, 120, 1, encodeWith(90, 1, 1, false, 3)},
    {"progressive420", 720, 576, 3, encodeWith(75, 2, 2, true)},
    {"progressive422", 401, 203, 3, encodeWith(90, 2, 1, true)},
    {"progressiveGrey", 352, 288, 1, encodeWith(75, 1, 1, true)},
    {"progressiveRestarts", 352, 288, 3, encodeWith(75, 2, 2, true, 5)},
    {"progressiveHighQuality", 176, 144, 3, encodeWith(98, 2, 2, true, 0, true)},
    {"cmyk", 120, 80, 4, encodeWith(75, 1, 1, false, 0, false, JpegColour::cmyk)},
    {"ycck420", 120, 80, 4, encodeWith(75, 2, 2, false, 0, false, JpegColour::ycck)},
    {"ycck422Progressive", 120, 80, 4, encodeWith(75, 2, 1, true, 0, false, JpegColour::ycck)},
};

// Every block row of every component as libjpeg decoded it.
void expectBlocks(const std::vector<ComponentCoefficients>& reference, const CoefficientCollector& collector)
{
    for (int component = 0; component < static_cast<int>(reference.size()); ++component) {
        const ComponentCoefficients& expected = reference[component];
        for (int row = 0; row < expected.heightInBlocks; ++row) {
            const auto found = collector.rows.find({component, row});
            ASSERT_NE(found, collector.rows.end()) << "component " << component << " block row " << row;
            const std::vector<int16_t>& ours = found->second;
            ASSERT_GE(ours.size(), static_cast<size_t>(expected.widthInBlocks) * 64);
            for (int column = 0; column < expected.widthInBlocks; ++column) {
                for (int k = 0; k < 64; ++k) {
                    const int16_t want = expected.blocks[(static_cast<size_t>(row) * expected.widthInBlocks + column) * 64 + k];
                    ASSERT_EQ(ours[static_cast<size_t>(column) * 64 + k], want)
                        << "component " << component << " block (" << column << ", " << row << ") coefficient " << k;
                }
            }
        }
    }
}

class EntropyDecoding : public ::testing::TestWithParam<CoefficientCase> {};

TEST_P(EntropyDecoding, CoefficientBlocksEqualLibjpegs)
{
    const CoefficientCase& c = GetParam();
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(c.width, c.height, c.components, 7), c.options);
    ASSERT_FALSE(jpeg.empty());
    const std::vector<ComponentCoefficients> reference = readCoefficientsWithLibjpeg(jpeg);
    ASSERT_EQ(reference.size(), static_cast<size_t>(c.components));

    for (const bool vectors : {false, true}) {
        SCOPED_TRACE(vectors ? "vector routines" : "plain routines");
        CoefficientCollector collector;
        const HarnessResult result = decodeWithPictor(jpeg, vectors, &collector);
        ASSERT_EQ(result.headerCode, pictor::kOk);
        EXPECT_EQ(result.dataCode, pictor::kOk);
        EXPECT_FALSE(result.damaged);
        expectBlocks(reference, collector);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, EntropyDecoding, ::testing::ValuesIn(kCoefficientCases),
                         test_names::RowName());

// Code lengths from one bit to sixteen, as a DHT segment may give them: the
// canonical codes fill the lengths drawn in turn while room is left, with
// symbols of every kind (the end of the block, runs of zeros, end-of-band
// runs, values of every size).
struct SentTable {
    uint8_t bits[16] = {};
    uint8_t values[256] = {};
};

SentTable randomTable(std::mt19937& random)
{
    SentTable table;
    int64_t room = 1;  // codes of the current length still free
    int symbols = 0;
    for (int length = 1; length <= 16 && symbols < 256; ++length) {
        room *= 2;
        // Leave the all-ones code free.
        const int64_t most = std::min<int64_t>({room - 1, 256 - symbols, 40});
        const int count = most > 0 ? static_cast<int>(random() % (most + 1)) : 0;
        table.bits[length - 1] = static_cast<uint8_t>(count);
        room -= count;
        symbols += count;
    }
    for (int i = 0; i < symbols; ++i) table.values[i] = static_cast<uint8_t>(random());
    return table;
}

TEST(HuffmanTables, PlainAndVectorRoutinesBuildTheSameTables)
{
    std::mt19937 random(31);
    for (int trial = 0; trial < 300; ++trial) {
        const SentTable sent = randomTable(random);
        for (const int tableClass : {0, 1}) {
            pictor::CHuffDecodeTable plain;
            pictor::CHuffDecodeTable vector;
            const int32_t plainCode = plain.Init(trial % 4, tableClass, sent.bits, sent.values, false);
            ASSERT_EQ(vector.Init(trial % 4, tableClass, sent.bits, sent.values, true), plainCode);
            if (plainCode != pictor::kOk) continue;
            SCOPED_TRACE("trial " + std::to_string(trial) + " class " + std::to_string(tableClass));
            ASSERT_EQ(std::memcmp(plain.fastLookup, vector.fastLookup, sizeof(plain.fastLookup)), 0);
            ASSERT_EQ(std::memcmp(plain.symbolLookup, vector.symbolLookup, sizeof(plain.symbolLookup)), 0);
            if (tableClass != 0) {
                ASSERT_EQ(std::memcmp(plain.pairLookup, vector.pairLookup, sizeof(plain.pairLookup)), 0);
            }
        }
    }
}

// A thread keeps the tables it built for its next pictures: the same
// segment again gives the same table, and a segment that differs in
// anything gives a table of its own, built as Init builds it.
TEST(HuffmanTables, AKeptTableServesOnlyTheSameSegment)
{
    // Codes of two, three and four bits; the all-ones code stays free.
    SentTable base;
    base.bits[1] = 2;
    base.bits[2] = 2;
    base.bits[3] = 3;
    const uint8_t symbols[] = {0x01, 0x02, 0x00, 0x03, 0x11, 0x04, 0xF0};
    std::copy(std::begin(symbols), std::end(symbols), base.values);
    struct Segment {
        const char* name;
        int id = 1;
        int tableClass = 1;
        bool allowSimd = true;
        int bitsChanged = -1;   // this length's count less one
        int valueChanged = -1;  // this symbol one more
    };
    const Segment segments[] = {
        {.name = "otherId", .id = 2},
        {.name = "otherClass", .tableClass = 0},
        {.name = "plainRoutines", .allowSimd = false},
        {.name = "otherCount", .bitsChanged = 1},
        {.name = "otherSymbol", .valueChanged = 1},
    };
    const auto kept = pictor::builtHuffTable(1, 1, base.bits, base.values, true);
    ASSERT_TRUE(kept);
    EXPECT_EQ(pictor::builtHuffTable(1, 1, base.bits, base.values, true), kept) << "the same segment again";
    for (const Segment& segment : segments) {
        SCOPED_TRACE(segment.name);
        SentTable sent = base;
        if (segment.bitsChanged >= 0) --sent.bits[segment.bitsChanged];
        if (segment.valueChanged >= 0) ++sent.values[segment.valueChanged];
        const auto table = pictor::builtHuffTable(segment.id, segment.tableClass, sent.bits, sent.values,
                                                  segment.allowSimd);
        ASSERT_TRUE(table);
        EXPECT_NE(table, kept);
        pictor::CHuffDecodeTable fresh;
        ASSERT_EQ(fresh.Init(segment.id, segment.tableClass, sent.bits, sent.values, segment.allowSimd), pictor::kOk);
        EXPECT_EQ(std::memcmp(table->fastLookup, fresh.fastLookup, sizeof(fresh.fastLookup)), 0);
        EXPECT_EQ(std::memcmp(table->symbolLookup, fresh.symbolLookup, sizeof(fresh.symbolLookup)), 0);
    }
}

}  // namespace
}  // namespace pictor_test
