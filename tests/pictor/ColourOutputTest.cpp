// The vector colour conversion against the plain one over every YCbCr
// triple: its shorter fixed-point arithmetic must round exactly as the plain
// equations do for each of the 2^24 inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ColourConversion.h"
#include "ResultCode.h"
#include "simd/Simd.h"

namespace pictor_test {
namespace {

TEST(ColourOutput, VectorYccToBgrEqualsThePlainConversionForEveryTriple)
{
    if (!pictor::simd::hasAvx2()) GTEST_SKIP() << "no vector routines on this processor";
    const pictor::ColourConversion plain = pictor::ConvertRowColour(pictor::kColourYCbCr, pictor::kColourBgr, 3);
    ASSERT_NE(plain.routine, nullptr);
    // One row per (cb, cr) pair, its 256 pixels running through every luma
    // value; rows are read with slack behind them, as decoding gives them.
    constexpr int kWidth = 256;
    std::vector<uint8_t> luma(kWidth + 64);
    for (int x = 0; x < kWidth; ++x) luma[x] = static_cast<uint8_t>(x);
    std::vector<uint8_t> cb(kWidth + 64);
    std::vector<uint8_t> cr(kWidth + 64);
    std::vector<uint8_t> expected(kWidth * 3);
    std::vector<uint8_t> actual(kWidth * 3);
    for (int blue = 0; blue < 256; ++blue) {
        for (int red = 0; red < 256; ++red) {
            std::fill(cb.begin(), cb.end(), static_cast<uint8_t>(blue));
            std::fill(cr.begin(), cr.end(), static_cast<uint8_t>(red));
            const uint8_t* planes[4] = {luma.data(), cb.data(), cr.data(), nullptr};
            plain.routine(planes, expected.data(), kWidth);
            pictor::simd::yccToBgr444Avx2(luma.data(), cb.data(), cr.data(), actual.data(), kWidth);
            ASSERT_EQ(actual, expected) << "cb " << blue << " cr " << red;
        }
    }
}

}  // namespace
}  // namespace pictor_test
