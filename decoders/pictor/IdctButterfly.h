// The accurate integer 8-point inverse DCT (an even/odd factorisation with
// twelve multiplications by 13-bit constants), written once for any number
// type so that the plain routine and the vector routine share the same
// arithmetic and give the same samples.
#pragma once

#include <cstdint>

namespace pictor::idct {

constexpr int kConstBits = 13;
constexpr int kPass1Bits = 2;
constexpr int kPass1Shift = kConstBits - kPass1Bits;
constexpr int kPass2Shift = kConstBits + kPass1Bits + 3;

constexpr int32_t fix(double x) { return static_cast<int32_t>(x * (1 << kConstBits) + 0.5); }

constexpr int32_t k0_298631336 = fix(0.298631336);
constexpr int32_t k0_390180644 = fix(0.390180644);
constexpr int32_t k0_541196100 = fix(0.541196100);
constexpr int32_t k0_765366865 = fix(0.765366865);
constexpr int32_t k0_899976223 = fix(0.899976223);
constexpr int32_t k1_175875602 = fix(1.175875602);
constexpr int32_t k1_501321110 = fix(1.501321110);
constexpr int32_t k1_847759065 = fix(1.847759065);
constexpr int32_t k1_961570560 = fix(1.961570560);
constexpr int32_t k2_053119869 = fix(2.053119869);
constexpr int32_t k2_562915447 = fix(2.562915447);
constexpr int32_t k3_072711026 = fix(3.072711026);

// The eight outputs from the even part's four sums and the odd part's four.
template <typename T>
constexpr void combineParts(const T& tmp10, const T& tmp11, const T& tmp12, const T& tmp13, const T& o0, const T& o1,
                         const T& o2, const T& o3, T (&out)[8])
{
    out[0] = tmp10 + o3;
    out[7] = tmp10 - o3;
    out[1] = tmp11 + o2;
    out[6] = tmp11 - o2;
    out[2] = tmp12 + o1;
    out[5] = tmp12 - o1;
    out[3] = tmp13 + o0;
    out[4] = tmp13 - o0;
}

// One 8-point transform: in[0..7] are the coefficients of increasing
// frequency, out[0..7] the samples before the final descale. T needs +, -,
// multiplication by an int32_t constant and a left shift by kConstBits.
template <typename T>
constexpr void butterfly(const T (&in)[8], T (&out)[8])
{
    // Even part.
    T z1 = (in[2] + in[6]) * k0_541196100;
    const T tmp2 = z1 + in[6] * (-k1_847759065);
    const T tmp3 = z1 + in[2] * k0_765366865;
    const T tmp0 = (in[0] + in[4]) << kConstBits;
    const T tmp1 = (in[0] - in[4]) << kConstBits;
    const T tmp10 = tmp0 + tmp3;
    const T tmp13 = tmp0 - tmp3;
    const T tmp11 = tmp1 + tmp2;
    const T tmp12 = tmp1 - tmp2;

    // Odd part.
    T o0 = in[7];
    T o1 = in[5];
    T o2 = in[3];
    T o3 = in[1];
    z1 = o0 + o3;
    T z2 = o1 + o2;
    T z3 = o0 + o2;
    T z4 = o1 + o3;
    const T z5 = (z3 + z4) * k1_175875602;
    o0 = o0 * k0_298631336;
    o1 = o1 * k2_053119869;
    o2 = o2 * k3_072711026;
    o3 = o3 * k1_501321110;
    z1 = z1 * (-k0_899976223);
    z2 = z2 * (-k2_562915447);
    z3 = z3 * (-k1_961570560) + z5;
    z4 = z4 * (-k0_390180644) + z5;
    o0 = o0 + z1 + z3;
    o1 = o1 + z2 + z4;
    o2 = o2 + z2 + z3;
    o3 = o3 + z1 + z4;

    combineParts(tmp10, tmp11, tmp12, tmp13, o0, o1, o2, o3, out);
}

// The same transform for inputs whose upper half in[4..7] is zero, as it is
// in most blocks of most pictures: the terms of the zero inputs are left out,
// so the outputs equal butterfly's exactly with a third fewer
// multiplications.
template <typename T>
constexpr void butterflyLow4(const T (&in)[4], T (&out)[8])
{
    // Even part.
    const T z1 = in[2] * k0_541196100;
    const T tmp2 = z1;
    const T tmp3 = z1 + in[2] * k0_765366865;
    const T tmp0 = in[0] << kConstBits;
    const T tmp10 = tmp0 + tmp3;
    const T tmp13 = tmp0 - tmp3;
    const T tmp11 = tmp0 + tmp2;
    const T tmp12 = tmp0 - tmp2;

    // Odd part: of in[1], in[3], in[5], in[7] only in[1] and in[3] remain.
    const T z5 = (in[3] + in[1]) * k1_175875602;
    const T p1 = in[1] * (-k0_899976223);
    const T p2 = in[3] * (-k2_562915447);
    const T z3 = in[3] * (-k1_961570560) + z5;
    const T z4 = in[1] * (-k0_390180644) + z5;
    const T o0 = p1 + z3;
    const T o1 = p2 + z4;
    const T o2 = in[3] * k3_072711026 + p2 + z3;
    const T o3 = in[1] * k1_501321110 + p1 + z4;

    combineParts(tmp10, tmp11, tmp12, tmp13, o0, o1, o2, o3, out);
}

}  // namespace pictor::idct
