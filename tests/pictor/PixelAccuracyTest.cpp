// Pixels against libjpeg-turbo's accurate decoding (islow inverse DCT, fancy
// up-sampling) of the same bytes. We hold PICTOR to exact equality, stricter
// than the ±2 (grey, 4:4:4) and 45 dB (4:2:0, 4:2:2) that a display needs,
// through the plain routines and through the vector routines alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "DecoderHarness.h"
#include "PictureMaker.h"
#include "tests/common/CaseNames.h"

namespace pictor_test {
namespace {

using test_names::PrintTo;

// 0 demands byte-for-byte equality with libjpeg-turbo for every case on both paths.
constexpr int kMaxSampleDifference = 0;

struct PixelCase {
    const char* name;
    int width;
    int height;
    int components;
    EncodeOptions options;
};

// Lets jpeg_set_quality keep quantisation steps above 255, so the stream carries 16-bit tables.
EncodeOptions withSixteenBitSteps(EncodeOptions options)
{
    options.baseline = false;
    return options;
}

// Each case runs on the plain and the vector routines. Sizes that are not whole MCUs (721 = 45 *
// 16 + 1, 17 rows, 3 and 5 columns, 1 x 1) leave partial MCUs at the right and bottom; the restart
// cases put markers every 3 or 2 MCUs.
const PixelCase kPixelCases[] = {
    {"recorder420q75", 720, 576, 3, encodeWith(75, 2, 2)},
    {"recorder422q90", 720, 576, 3, encodeWith(90, 2, 1)},
    {"ntsc420", 704, 480, 3, encodeWith(75, 2, 2)},
    {"cif420", 352, 288, 3, encodeWith(75, 2, 2)},
    {"full444", 352, 288, 3, encodeWith(85, 1, 1)},
    {"grey", 352, 288, 1, encodeWith(75, 1, 1)},
    {"progressive420", 720, 576, 3, encodeWith(75, 2, 2, true)},
    {"progressive422Restarts", 353, 211, 3, encodeWith(80, 2, 1, true, 3)},
    {"odd420", 721, 17, 3, encodeWith(75, 2, 2)},
    {"odd422", 401, 33, 3, encodeWith(75, 2, 1)},
    {"narrow420", 3, 40, 3, encodeWith(75, 2, 2)},
    {"narrow422", 4, 9, 3, encodeWith(75, 2, 1)},
    {"fiveWide420", 5, 5, 3, encodeWith(75, 2, 2)},
    {"oneByOne", 1, 1, 3, encodeWith(75, 2, 2)},
    {"evenHeight420", 66, 18, 3, encodeWith(95, 2, 2)},
    {"restarts420", 160, 120, 3, encodeWith(75, 2, 2, false, 2)},
    {"adobeRgb", 96, 64, 3, encodeWith(75, 1, 1, false, 0, false, JpegColour::rgb)},
    // Coarse qualities send steps above 255 in 16 bits.
    {"sixteenBitSteps420", 96, 64, 3, withSixteenBitSteps(encodeWith(10, 2, 2))},
    {"sixteenBitStepsGreyProgressive", 64, 48, 1, withSixteenBitSteps(encodeWith(3, 1, 1, true))},
};

struct Comparison {
    int maxDifference = 0;
    double psnr = INFINITY;
};

// reference must be at least as long as ours; the tests assert equal sizes before calling.
Comparison compare(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& reference)
{
    Comparison result;
    double squares = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const int difference = std::abs(int(ours[i]) - int(reference[i]));
        result.maxDifference = std::max(result.maxDifference, difference);
        squares += double(difference) * difference;
    }
    // E.g. 100 bytes with one off by 1 give 10 log10(6502500) ≈ 68.1 dB; identical bytes leave the
    // PSNR infinite, which passes the 45 dB check.
    if (squares > 0) result.psnr = 10 * std::log10(255.0 * 255.0 * ours.size() / squares);
    return result;
}

class PixelAccuracy : public ::testing::TestWithParam<std::tuple<PixelCase, bool>> {};

TEST_P(PixelAccuracy, MatchesLibjpegTurbo)
{
    // vectors asks the harness for the vector routines.
    const auto& [c, vectors] = GetParam();
    // Seed 11 fixes the scene, so a failure repeats exactly.
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(c.width, c.height, c.components, 11), c.options);
    const Decoded reference = decodeWithLibjpeg(jpeg);
    ASSERT_TRUE(reference.ok);
    const HarnessResult ours = decodeWithPictor(jpeg, vectors);
    ASSERT_EQ(ours.headerCode, pictor::kOk);
    ASSERT_EQ(ours.width, reference.width);
    ASSERT_EQ(ours.height, reference.height);
    EXPECT_EQ(ours.rowsWritten, ours.height);
    EXPECT_FALSE(ours.damaged);
    ASSERT_EQ(ours.pixels.size(), reference.pixels.size());
    const Comparison comparison = compare(ours.pixels, reference.pixels);
    // The PSNR is printed with a failure to show how far off the whole picture is, not only its
    // worst sample.
    EXPECT_LE(comparison.maxDifference, kMaxSampleDifference) << "PSNR " << comparison.psnr << " dB";
    EXPECT_GE(comparison.psnr, 45.0);
}

// The screen's 32-bit pixels carry the same B, G and R, and 255 beside them.
TEST_P(PixelAccuracy, FourBytePixelsCarryTheSameColours)
{
    const auto& [c, vectors] = GetParam();
    const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(c.width, c.height, c.components, 11), c.options);
    // The three-byte decode is the reference here; both decodes must take the same path and write
    // the same number of rows.
    const HarnessResult three = decodeWithPictor(jpeg, vectors);
    const HarnessResult four = decodeWithPictor(jpeg, vectors, nullptr, Pixels::fourBytes);
    ASSERT_EQ(four.headerCode, pictor::kOk);
    ASSERT_EQ(four.channels, 4);
    EXPECT_EQ(four.vectorOutput, three.vectorOutput);
    EXPECT_EQ(four.rowsWritten, three.rowsWritten);
    ASSERT_EQ(four.pixels.size() / 4, three.pixels.size() / 3);
    // Byte 4 * pixel + channel of the four-byte output must equal byte 3 * pixel + channel of the
    // three-byte output.
    for (size_t pixel = 0; pixel < three.pixels.size() / 3; ++pixel) {
        for (size_t channel = 0; channel < 3; ++channel) {
            ASSERT_EQ(four.pixels[4 * pixel + channel], three.pixels[3 * pixel + channel]) << "pixel " << pixel;
        }
        ASSERT_EQ(four.pixels[4 * pixel + 3], 255) << "pixel " << pixel;
    }
}

// Combine crosses every case with false and true, naming them e.g. recorder420q75_plain and
// recorder420q75_vector.
INSTANTIATE_TEST_SUITE_P(Pictures, PixelAccuracy,
                         ::testing::Combine(::testing::ValuesIn(kPixelCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PixelCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_vector" : "_plain");
                         });

// The vector path really runs for the common pictures, so that the
// comparison above covers it.
TEST(PixelAccuracyPaths, RecorderPicturesTakeTheVectorPathWhenAvailable)
{
    // Skipped when PICTOR_FORCE_PLAIN is set or the CPU lacks AVX2, since then the vector path
    // cannot be expected; __builtin_cpu_supports is a GCC and Clang builtin.
    if (std::getenv("PICTOR_FORCE_PLAIN") != nullptr || !__builtin_cpu_supports("avx2")) GTEST_SKIP();
    for (const int h : {1, 2}) {
        for (const int v : {1, 2}) {
            // Covers 1 x 1, 2 x 1 and 2 x 2 luma sampling; 1 x 2 is left out.
            if (h == 1 && v == 2) continue;
            const std::vector<uint8_t> jpeg = encodeJpeg(makeScene(64, 48, 3, 3), encodeWith(75, h, v));
            EXPECT_TRUE(decodeWithPictor(jpeg, true).vectorOutput) << h << "x" << v;
            // Asking for the plain routines must keep the vector path off.
            EXPECT_FALSE(decodeWithPictor(jpeg, false).vectorOutput) << h << "x" << v;
        }
    }
    const std::vector<uint8_t> grey = encodeJpeg(makeScene(64, 48, 1, 3), encodeWith(75, 1, 1));
    EXPECT_TRUE(decodeWithPictor(grey, true).vectorOutput);
    // Grey takes the vector path for four-byte output too.
    EXPECT_TRUE(decodeWithPictor(grey, true, nullptr, Pixels::fourBytes).vectorOutput);
}

}  // namespace
}  // namespace pictor_test
