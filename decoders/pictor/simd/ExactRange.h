// How large a dequantised coefficient may be for the vector inverse DCT to
// give exactly the plain routine's samples. The vector routine dequantises in
// 16 bits and sums both passes in 32-bit lanes, where the plain routine never
// overflows; the bound is derived here, at compile time, from the butterfly
// both routines share.
#pragma once

#include <cstdint>

#include "../IdctButterfly.h"

namespace pictor::simd {

namespace exact_range {

// One value of the 8-point transform as the weights it gives its eight
// inputs, and the widest weighting (the sum of the weights' magnitudes) of any
// value computed on the way to it.
struct Weights {
    int64_t w[8] = {};
    int64_t widest = 0;
};

constexpr int64_t magnitudeSum(const Weights& a)
{
    int64_t sum = 0;
    for (const int64_t weight : a.w) sum += weight < 0 ? -weight : weight;
    return sum;
}

constexpr Weights noted(Weights result, int64_t widestBefore)
{
    const int64_t own = magnitudeSum(result);
    result.widest = own > widestBefore ? own : widestBefore;
    return result;
}

constexpr int64_t wider(const Weights& a, const Weights& b) { return a.widest > b.widest ? a.widest : b.widest; }

constexpr Weights operator+(const Weights& a, const Weights& b)
{
    Weights r;
    for (int k = 0; k < 8; ++k) r.w[k] = a.w[k] + b.w[k];
    return noted(r, wider(a, b));
}

constexpr Weights operator-(const Weights& a, const Weights& b)
{
    Weights r;
    for (int k = 0; k < 8; ++k) r.w[k] = a.w[k] - b.w[k];
    return noted(r, wider(a, b));
}

constexpr Weights operator*(const Weights& a, int32_t constant)
{
    Weights r;
    for (int k = 0; k < 8; ++k) r.w[k] = a.w[k] * constant;
    return noted(r, a.widest);
}

constexpr Weights operator<<(const Weights& a, int shift)
{
    Weights r;
    for (int k = 0; k < 8; ++k) r.w[k] = a.w[k] * (int64_t{1} << shift);
    return noted(r, a.widest);
}

// The widest weighting of any value of the full butterfly and of its short
// form for blocks whose upper inputs are zero.
constexpr int64_t widestWeighting()
{
    Weights in[8];
    for (int k = 0; k < 8; ++k) in[k].w[k] = 1;
    Weights out[8];
    idct::butterfly(in, out);
    const Weights lowIn[4] = {in[0], in[1], in[2], in[3]};
    Weights lowOut[8];
    idct::butterflyLow4(lowIn, lowOut);
    int64_t widest = 0;
    for (int k = 0; k < 8; ++k) {
        if (out[k].widest > widest) widest = out[k].widest;
        if (lowOut[k].widest > widest) widest = lowOut[k].widest;
    }
    return widest;
}

}  // namespace exact_range

// Every value either pass computes is a sum of its eight inputs weighted by
// magnitudes that add up to at most this (61,214). The vector routine's first
// pass multiplies pairs of inputs by pairs of constants folded together; the
// sums it forms are these weighted sums or parts of them.
constexpr int64_t kWidestWeighting = exact_range::widestWeighting();

// With every dequantised coefficient within -bound..bound: the 16-bit
// dequantisation is exact while the bound fits in 16 bits; the first pass's
// 32-bit values stay within kWidestWeighting x bound plus its rounding term
// 2^10, and it hands on values w of at most that over 2^11 (and one more for
// the rounding), which must fit in 16 bits to be packed; the second pass,
// whose sums of pairs of products are parts of the butterfly's outputs over
// disjoint inputs, stays within kWidestWeighting x w plus its rounding term
// 2^17.
constexpr bool vectorIdctExactWithin(int64_t bound)
{
    constexpr int64_t kLargest32 = INT32_MAX;
    const int64_t firstPass = kWidestWeighting * bound + (1 << 10);
    const int64_t handedOn = (firstPass >> 11) + 1;
    const int64_t secondPass = kWidestWeighting * handedOn + (1 << 17);
    return bound <= INT16_MAX && firstPass <= kLargest32 && handedOn <= INT16_MAX && secondPass <= kLargest32;
}

constexpr int32_t largestExactCoefficient()
{
    int32_t bound = 0;
    while (vectorIdctExactWithin(bound + 1)) ++bound;
    return bound;
}

// 1,096: above what an encoder's coefficients of 8-bit samples reach with any
// step up to 144 (1,024 and half a step). Blocks beyond it, in pictures of
// coarser steps or with crafted tables, take the plain routine.
constexpr int32_t kVectorIdctExactBound = largestExactCoefficient();
static_assert(kWidestWeighting == 61214 && kVectorIdctExactBound == 1096);

}  // namespace pictor::simd
