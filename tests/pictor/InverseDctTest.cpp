// The inverse transforms against each other: the vector row routine (with
// its short road for blocks whose coefficients all lie in the upper left
// corner, and its hand-over to the plain routine for coefficients too large
// for its arithmetic) must give the plain routine's samples for every block,
// clear the blocks when asked to, and the DC-only short cut must give the
// full transform's samples. Whole pictures with crafted tables must decode
// alike on both paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "DecoderHarness.h"
#include "InverseDct.h"
#include "PictureMaker.h"
#include "ZigZag.h"
#include "simd/ExactRange.h"
#include "tests/common/CaseNames.h"

namespace pictor_test {
namespace {

using test_names::PrintTo;

constexpr int kBlocks = 24;
constexpr int kStride = kBlocks * 8 + 8;
constexpr int kBound = pictor::simd::kVectorIdctExactBound;

// A table of the given steps, sent in zig-zag order.
pictor::CDequantTable tableOf(const uint16_t (&sent)[64])
{
    pictor::CDequantTable table;
    table.Init(0, sent);
    return table;
}

// Both row routines over the same blocks: the vector one must give the
// plain one's samples, and nothing beside the blocks' own.
void expectSameSamples(const int16_t* blocks, const uint8_t* hasAc, const pictor::CDequantTable& table,
                       const std::string& what)
{
    alignas(32) int16_t plainBlocks[kBlocks * 64];
    alignas(32) int16_t vectorBlocks[kBlocks * 64];
    std::memcpy(plainBlocks, blocks, sizeof(plainBlocks));
    std::memcpy(vectorBlocks, blocks, sizeof(vectorBlocks));
    uint8_t expected[8 * kStride];
    uint8_t actual[8 * kStride];
    std::memset(expected, 0xAB, sizeof(expected));
    std::memset(actual, 0xAB, sizeof(actual));
    pictor::inverseDctRowPlain(plainBlocks, hasAc, kBlocks, table, expected, kStride, false);
    ASSERT_EQ(std::memcmp(plainBlocks, blocks, sizeof(plainBlocks)), 0) << "blocks kept when not asked to clear";
    pictor::chooseInverseDctRow(true)(vectorBlocks, hasAc, kBlocks, table, actual, kStride, true);
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < kStride; ++x) {
            ASSERT_EQ(actual[row * kStride + x], expected[row * kStride + x])
                << what << " row " << row << " column " << x << " (block " << x / 8 << ")";
        }
    }
    for (const int16_t coefficient : vectorBlocks) ASSERT_EQ(coefficient, 0) << what << ": blocks cleared when asked to";
}

struct BlockCase {
    const char* name;
    int rows;     // coefficients may be non-zero in rows 0..rows-1
    int columns;  // and columns 0..columns-1
    int largest;  // of a dequantised coefficient
};

// Corner blocks of 4 x 4 and smaller take the vector routine's short road;
// the others, and one sample each side of the corner's edge, the full one.
// Beyond the bound, blocks go to the plain routine.
const BlockCase kBlockCases[] = {
    {.name = "dcOnly", .rows = 1, .columns = 1, .largest = 1024},
    {.name = "firstRow", .rows = 1, .columns = 8, .largest = 1024},
    {.name = "firstColumn", .rows = 8, .columns = 1, .largest = 1024},
    {.name = "corner2x2", .rows = 2, .columns = 2, .largest = 1024},
    {.name = "corner4x4", .rows = 4, .columns = 4, .largest = 1024},
    {.name = "corner4x4Extremes", .rows = 4, .columns = 4, .largest = 2047},
    {.name = "corner4x4SixteenBits", .rows = 4, .columns = 4, .largest = 32767},
    {.name = "fiveColumns", .rows = 4, .columns = 5, .largest = 1024},
    {.name = "fiveRows", .rows = 5, .columns = 4, .largest = 1024},
    {.name = "full", .rows = 8, .columns = 8, .largest = 1024},
    {.name = "fullAtTheBound", .rows = 8, .columns = 8, .largest = kBound},
    {.name = "fullExtremes", .rows = 8, .columns = 8, .largest = 2047},
    {.name = "fullSixteenBits", .rows = 8, .columns = 8, .largest = 32767},
    {.name = "fullSmall", .rows = 8, .columns = 8, .largest = 16},
};

class InverseDct : public ::testing::TestWithParam<BlockCase> {};

// Rows of blocks of the case's kind, with DC-only blocks between them as
// pictures have, through the vector and the plain row transforms.
TEST_P(InverseDct, VectorRoutineGivesThePlainSamples)
{
    const BlockCase& c = GetParam();
    std::mt19937 random(1234);
    for (int trial = 0; trial < 100; ++trial) {
        // Quantisation steps from fine to coarse; coefficients so that the
        // dequantised values stay within the case's largest.
        uint16_t sent[64];
        const int coarsest = 1 + static_cast<int>(random() % 99);
        for (uint16_t& q : sent) q = static_cast<uint16_t>(1 + random() % coarsest);
        const pictor::CDequantTable table = tableOf(sent);
        const uint16_t* quant = table.prepared;
        alignas(32) int16_t blocks[kBlocks * 64] = {};
        uint8_t hasAc[kBlocks];
        for (int b = 0; b < kBlocks; ++b) {
            int16_t* block = blocks + b * 64;
            hasAc[b] = random() % 4 != 0 ? 1 : 0;
            const int filled = hasAc[b] != 0 ? 1 + static_cast<int>(random() % 12) : 1;
            for (int n = 0; n < filled; ++n) {
                const int row = static_cast<int>(random() % 8) % c.rows;
                const int column = static_cast<int>(random() % 8) % c.columns;
                const int place = hasAc[b] != 0 ? pictor::blockPlace(row, column) : 0;
                const int limit = c.largest / quant[place];
                block[place] = static_cast<int16_t>(static_cast<int>(random() % (2 * limit + 1)) - limit);
            }
            if (hasAc[b] != 0 && b % 4 == 0) {
                // Also blocks that fill their corner edge to edge.
                const int corner = pictor::blockPlace(c.rows - 1, c.columns - 1);
                block[corner] = static_cast<int16_t>(c.largest / quant[corner]);
            }
        }
        expectSameSamples(blocks, hasAc, table, "trial " + std::to_string(trial));
        // The DC-only short cut is the full transform of a block without AC.
        uint8_t viaRow[8 * kStride];
        alignas(32) int16_t kept[kBlocks * 64];
        std::memcpy(kept, blocks, sizeof(kept));
        pictor::inverseDctRowPlain(kept, hasAc, kBlocks, table, viaRow, kStride, false);
        for (int b = 0; b < kBlocks; ++b) {
            if (hasAc[b] != 0) continue;
            uint8_t full[8 * 8];
            pictor::inverseDctPlain(blocks + b * 64, quant, full, 8);
            for (int row = 0; row < 8; ++row) {
                ASSERT_EQ(std::memcmp(full + row * 8, viaRow + row * kStride + b * 8, 8), 0) << "block " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, InverseDct, ::testing::ValuesIn(kBlockCases), test_names::RowName());

// The blocks that push one value of the transform furthest: every
// coefficient at the largest magnitude, signed as the weights of the two
// passes that lead to output (row, column). Below and at the bound the vector
// arithmetic holds; one above it, it would overflow.
TEST(InverseDctBound, BlocksThatDriveTheTransformHardestAtAndBeyondTheBound)
{
    using pictor::simd::exact_range::Weights;
    Weights unit[8];
    for (int k = 0; k < 8; ++k) unit[k].w[k] = 1;
    Weights outputs[8];
    pictor::idct::butterfly(unit, outputs);
    uint16_t ones[64];
    std::fill(std::begin(ones), std::end(ones), uint16_t{1});
    uint16_t sixteenBitSteps[64];
    std::fill(std::begin(sixteenBitSteps), std::end(sixteenBitSteps), uint16_t{40000});
    struct Magnitude {
        const char* name;
        const uint16_t (&steps)[64];
        int coefficient;
    };
    const Magnitude magnitudes[] = {
        {"atTheBound", ones, kBound},
        {"justBeyond", ones, kBound + 1},
        {"wellBeyond", ones, 4 * kBound},
        {"sixteenBits", ones, 32767},
        {"beyondSixteenBits", sixteenBitSteps, 30000},
    };
    for (const Magnitude& m : magnitudes) {
        const pictor::CDequantTable table = tableOf(m.steps);
        for (const bool corner : {false, true}) {
            const int size = corner ? 4 : 8;
            alignas(32) int16_t blocks[kBlocks * 64] = {};
            uint8_t hasAc[kBlocks];
            for (int b = 0; b < kBlocks; ++b) {
                const int row = b % 8;
                const int column = (b / 8 + b) % 8;
                const int sign = b % 2 == 0 ? 1 : -1;
                // Every fifth block carries only its DC coefficient, two
                // thirds of the magnitude: with 16-bit steps its dequantised
                // value times 4 passes 2^31.
                hasAc[b] = b % 5 != 4 ? 1 : 0;
                if (hasAc[b] == 0) {
                    blocks[b * 64] = static_cast<int16_t>(sign * m.coefficient * 2 / 3);
                    continue;
                }
                for (int k = 0; k < size; ++k) {
                    for (int j = 0; j < size; ++j) {
                        const bool positive = (outputs[row].w[k] < 0) == (outputs[column].w[j] < 0);
                        blocks[b * 64 + pictor::blockPlace(k, j)] =
                            static_cast<int16_t>(sign * (positive ? 1 : -1) * m.coefficient);
                    }
                }
            }
            expectSameSamples(blocks, hasAc, table, std::string(m.name) + (corner ? " corner" : " full"));
        }
    }
}

// Random blocks whose dequantised coefficients all fit in 16 bits, the
// range where the 16-bit products are exact but the 32-bit sums may not be.
TEST(InverseDctBound, RandomBlocksWithinSixteenBits)
{
    std::mt19937 random(77);
    for (int trial = 0; trial < 1000; ++trial) {
        uint16_t sent[64];
        for (uint16_t& q : sent) q = static_cast<uint16_t>(1 + random() % (trial % 2 == 0 ? 8 : 255));
        const pictor::CDequantTable table = tableOf(sent);
        alignas(32) int16_t blocks[kBlocks * 64];
        uint8_t hasAc[kBlocks];
        std::fill(std::begin(hasAc), std::end(hasAc), uint8_t{1});
        for (int i = 0; i < kBlocks * 64; ++i) {
            const int limit = 32767 / table.prepared[i % 64];
            blocks[i] = static_cast<int16_t>(static_cast<int>(random() % (2 * limit + 1)) - limit);
        }
        expectSameSamples(blocks, hasAc, table, "trial " + std::to_string(trial));
    }
}

// Scenes made at high quality whose tables are then rewritten coarser: the
// coefficients dequantise far beyond what an encoder makes, and both paths
// must still show the same picture.
TEST(InverseDctBound, PicturesWithRewrittenTablesDecodeAlikeOnBothPaths)
{
    Scene checkerboard{.width = 64, .height = 64, .components = 1, .samples = {}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) checkerboard.samples.push_back((x + y) % 2 == 0 ? 0 : 255);
    }
    struct Rewritten {
        const char* name;
        std::vector<uint8_t> jpeg;
    };
    const Rewritten pictures[] = {
        {"checkerboardSteps60", withQuantSteps(encodeJpeg(checkerboard, encodeWith(100, 1, 1)), 60)},
        {"photo420Steps255", withQuantSteps(encodeJpeg(makeScene(96, 64, 3, 5), encodeWith(100, 2, 2)), 255)},
        {"photoProgressiveSteps255",
         withQuantSteps(encodeJpeg(makeScene(64, 48, 3, 6), encodeWith(100, 1, 1, true)), 255)},
    };
    for (const Rewritten& picture : pictures) {
        const HarnessResult plain = decodeWithPictor(picture.jpeg, false);
        const HarnessResult vector = decodeWithPictor(picture.jpeg, true);
        ASSERT_EQ(plain.headerCode, pictor::kOk) << picture.name;
        ASSERT_EQ(plain.rowsWritten, plain.height) << picture.name;
        size_t differing = 0;
        for (size_t i = 0; i < plain.pixels.size(); ++i) differing += plain.pixels[i] != vector.pixels[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << picture.name << ": samples that differ between the paths";
    }
}

}  // namespace
}  // namespace pictor_test
