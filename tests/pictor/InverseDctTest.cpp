// The inverse transforms against each other: the vector routine (with its
// short road for blocks whose coefficients all lie in the upper left corner)
// must give the plain routine's samples for every kind of block an encoder
// makes, and the DC-only short cut the full transform's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "InverseDct.h"
#include "ZigZag.h"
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

TEST_P(InverseDct, VectorRoutineGivesThePlainSamples)
{
    const BlockCase& c = GetParam();
    const pictor::InverseDctRoutine vector = pictor::chooseInverseDct(true);
    std::mt19937 random(1234);
    for (int trial = 0; trial < 2000; ++trial) {
        // Quantisation steps from fine to coarse; coefficients so that the
        // dequantised values stay within what 8-bit samples give.
        alignas(32) uint16_t quant[64];
        const int coarsest = 1 + static_cast<int>(random() % 99);
        for (uint16_t& q : quant) q = static_cast<uint16_t>(1 + random() % coarsest);
        alignas(32) int16_t block[64] = {};
        const int filled = 1 + static_cast<int>(random() % 12);
        for (int n = 0; n < filled; ++n) {
            const int position = static_cast<int>(random() % 8) % c.rows * 8 + static_cast<int>(random() % 8) % c.columns;
            const int limit = c.largest / quant[position];
            block[position] = static_cast<int16_t>(static_cast<int>(random() % (2 * limit + 1)) - limit);
        }
        if (trial % 4 == 0) {
            // Also blocks that fill their corner edge to edge.
            block[(c.rows - 1) * 8 + c.columns - 1] = static_cast<int16_t>(c.largest / quant[(c.rows - 1) * 8 + c.columns - 1]);
        }
        uint8_t expected[8 * 10];
        uint8_t actual[8 * 10];
        std::memset(actual, 0xAB, sizeof(actual));
        pictor::inverseDctPlain(block, quant, expected, 10);
        vector(block, quant, actual, 10);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                ASSERT_EQ(actual[row * 10 + column], expected[row * 10 + column])
                    << "trial " << trial << " row " << row << " column " << column;
            }
            // Nothing beside the block's eight samples of each row.
            ASSERT_EQ(actual[row * 10 + 8], 0xAB);
            ASSERT_EQ(actual[row * 10 + 9], 0xAB);
        }
        if (c.rows == 1 && c.columns == 1) {
            uint8_t dcOnly[8 * 10];
            pictor::inverseDctDcOnly(block, quant, dcOnly, 10);
            for (int row = 0; row < 8; ++row) ASSERT_EQ(std::memcmp(dcOnly + row * 10, expected + row * 10, 8), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, InverseDct, ::testing::ValuesIn(kBlockCases), test_names::RowName());

}  // namespace
}  // namespace pictor_test
