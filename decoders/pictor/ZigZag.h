// The order in which a block's coefficients travel in the stream, and
// where they lie in memory: rows in order, the columns of each row in the
// order 0, 2, 1, 3, 4, 6, 5, 7, the pairs the vector inverse DCT's second
// pass takes together (simd/IdctAvx2.cpp). Columns 0 to 3 stay in the first
// half of each row.
#pragma once

#include <cstdint>

namespace pictor {

// Entry k is the position, in row-major (natural) order, of the k-th
// coefficient sent.
inline constexpr uint8_t kNaturalOrder[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

inline constexpr uint8_t kColumnPlace[8] = {0, 2, 1, 3, 4, 6, 5, 7};

// Where the coefficient of that row and column lies in a block.
constexpr int blockPlace(int row, int column) { return row * 8 + kColumnPlace[column]; }

struct BlockOrder {
    uint8_t place[64] = {};
    constexpr BlockOrder()
    {
        for (int k = 0; k < 64; ++k) {
            place[k] = static_cast<uint8_t>(blockPlace(kNaturalOrder[k] / 8, kNaturalOrder[k] % 8));
        }
    }
};

// Entry k is where the k-th coefficient sent lies in a block.
inline constexpr BlockOrder kBlockOrder;

}  // namespace pictor
