// The inverse transforms against each other: the vector row routine (with
// its short road for blocks whose coefficients all lie in the upper left
// corner) must give the plain routine's samples for every kind of block an
// encoder makes, clear the blocks when asked to, and the DC-only short cut
// must give the full transform's samples.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "InverseDct.h"
#include "tests/common/CaseNames.h"

namespace pictor_test {
namespace {

using test_names::PrintTo;

struct BlockCase {
    const char* name;
    int rows;     // coefficients may be non-zero in rows 0..rows-1
    int columns;  // and columns 0..columns-1
    int largest;  // of a dequantised coefficient
};

// Corner blocks of 4 x 4 and smaller take the vector routine's short road;
// the others, and one sample each side of the corner's edge, the full one.
const BlockCase kBlockCases[] = {
    {.name = "dcOnly", .rows = 1, .columns = 1, .largest = 1024},
    {.name = "firstRow", .rows = 1, .columns = 8, .largest = 1024},
    {.name = "firstColumn", .rows = 8, .columns = 1, .largest = 1024},
    {.name = "corner2x2", .rows = 2, .columns = 2, .largest = 1024},
    {.name = "corner4x4", .rows = 4, .columns = 4, .largest = 1024},
    {.name = "corner4x4Extremes", .rows = 4, .columns = 4, .largest = 2047},
    {.name = "fiveColumns", .rows = 4, .columns = 5, .largest = 1024},
    {.name = "fiveRows", .rows = 5, .columns = 4, .largest = 1024},
    {.name = "full", .rows = 8, .columns = 8, .largest = 1024},
    {.name = "fullExtremes", .rows = 8, .columns = 8, .largest = 2047},
    {.name = "fullSmall", .rows = 8, .columns = 8, .largest = 16},
};

class InverseDct : public ::testing::TestWithParam<BlockCase> {};

// A row of blocks of the case's kind, with DC-only blocks between them as
// pictures have, through the vector and the plain row transforms.
TEST_P(InverseDct, VectorRoutineGivesThePlainSamples)
{
    const BlockCase& c = GetParam();
    const pictor::InverseDctRowRoutine vector = pictor::chooseInverseDctRow(true);
    constexpr int kBlocks = 24;
    constexpr int kStride = kBlocks * 8 + 8;
    std::mt19937 random(1234);
    for (int trial = 0; trial < 100; ++trial) {
        // Quantisation steps from fine to coarse; coefficients so that the
        // dequantised values stay within what 8-bit samples give.
        alignas(32) uint16_t quant[64];
        const int coarsest = 1 + static_cast<int>(random() % 99);
        for (uint16_t& q : quant) q = static_cast<uint16_t>(1 + random() % coarsest);
        alignas(32) int16_t blocks[kBlocks * 64] = {};
        uint8_t hasAc[kBlocks];
        for (int b = 0; b < kBlocks; ++b) {
            int16_t* block = blocks + b * 64;
            hasAc[b] = random() % 4 != 0 ? 1 : 0;
            const int filled = hasAc[b] != 0 ? 1 + static_cast<int>(random() % 12) : 1;
            for (int n = 0; n < filled; ++n) {
                const int position = hasAc[b] != 0 ? static_cast<int>(random() % 8) % c.rows * 8 +
                                                         static_cast<int>(random() % 8) % c.columns
                                                   : 0;
                const int limit = c.largest / quant[position];
                block[position] = static_cast<int16_t>(static_cast<int>(random() % (2 * limit + 1)) - limit);
            }
            if (hasAc[b] != 0 && b % 4 == 0) {
                // Also blocks that fill their corner edge to edge.
                const int corner = (c.rows - 1) * 8 + c.columns - 1;
                block[corner] = static_cast<int16_t>(c.largest / quant[corner]);
            }
        }
        alignas(32) int16_t kept[kBlocks * 64];
        std::memcpy(kept, blocks, sizeof(blocks));
        uint8_t expected[8 * kStride];
        uint8_t actual[8 * kStride];
        std::memset(expected, 0xAB, sizeof(expected));
        std::memset(actual, 0xAB, sizeof(actual));
        pictor::inverseDctRowPlain(blocks, hasAc, kBlocks, quant, expected, kStride, false);
        ASSERT_EQ(std::memcmp(blocks, kept, sizeof(blocks)), 0) << "blocks kept when not asked to clear";
        vector(blocks, hasAc, kBlocks, quant, actual, kStride, true);
        for (int row = 0; row < 8; ++row) {
            // The samples, and nothing beside the row's blocks.
            for (int x = 0; x < kStride; ++x) {
                ASSERT_EQ(actual[row * kStride + x], expected[row * kStride + x])
                    << "trial " << trial << " row " << row << " column " << x;
            }
        }
        for (const int16_t coefficient : blocks) ASSERT_EQ(coefficient, 0) << "blocks cleared when asked to";
        // The DC-only short cut is the full transform of a block without AC.
        for (int b = 0; b < kBlocks; ++b) {
            if (hasAc[b] != 0) continue;
            uint8_t full[8 * 8];
            pictor::inverseDctPlain(kept + b * 64, quant, full, 8);
            for (int row = 0; row < 8; ++row) {
                ASSERT_EQ(std::memcmp(full + row * 8, expected + row * kStride + b * 8, 8), 0) << "block " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, InverseDct, ::testing::ValuesIn(kBlockCases), test_names::RowName());

}  // namespace
}  // namespace pictor_test
