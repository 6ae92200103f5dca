// Decoding through Tessel: the bitmap header, what a sequence header and each
// frame write, the no-output flag, and the class behind the handles.
#include <gtest/gtest.h>

#include <array>
#include <type_traits>
#include <vector>

#include "decoders/tessel/CXvidDecoder.h"
#include "decoders/tessel/Tessel.h"
#include "tests/tessel/TesselTestSupport.h"

using namespace tesseltest;

// Copying CXvidDecoder is rejected at compile time, so a change that made it copyable would stop
// this file from building.
static_assert(!std::is_copy_constructible_v<CXvidDecoder>);
static_assert(!std::is_copy_assignable_v<CXvidDecoder>);

namespace {

// One handle per test, deleted after the test whatever its outcome.
class TesselDecode : public ::testing::Test {
protected:
    void SetUp() override { handle_ = GetXvidDecoder(); }
    void TearDown() override { DeleteXvidDecoder(handle_); }
    int handle_ = 0;
};

}  // namespace

TEST_F(TesselDecode, WritesTheBitmapFileHeaderFor720x576) {
    constexpr std::array<uint8_t, 54> kGolden = {
        0x42, 0x4D, 0x36, 0xFC, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,  // file header
        0x28, 0x00, 0x00, 0x00, 0xD0, 0x02, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00,              // size, width, height
        0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFC, 0x12, 0x00,              // planes, bits, image size
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    auto output = sentinelBuffer(kBitmapBytes);
    // The 54-byte header is written even by the sequence header, which gives no picture, and
    // nothing after it is written.
    decodeEx(handle_, palGroup().sequenceHeader, output);
    EXPECT_TRUE(std::equal(kGolden.begin(), kGolden.end(), output.begin()));
    EXPECT_TRUE(untouched(output, kGolden.size(), output.size()));
}

TEST_F(TesselDecode, SequenceHeaderSetsTheSizeAndEachFrameWritesOnePicture) {
    const auto& group = palGroup();
    // 4096 spare sentinel bytes past the bitmap reveal any write beyond it.
    auto output = sentinelBuffer(kBitmapBytes + 4096);

    // Without an output size the sequence header writes no byte at all, not even a header.
    EXPECT_GT(DecodeMpeg4(handle_, group.sequenceHeader.data(), output.data(),
                          uint32_t(group.sequenceHeader.size()), false),
              0);
    EXPECT_TRUE(untouched(output, 0, output.size()));

    for (size_t i = 0; i < group.frames.size(); ++i) {
        SCOPED_TRACE(i);
        // The refill keeps each frame's writes apart from those of the previous frame.
        std::fill(output.begin(), output.end(), kSentinel);
        EXPECT_GT(decodeEx(handle_, group.frames[i], output), 0);
        // Rows of 2160 bytes: the first and the last row are written, nothing behind them.
        const size_t picture = TESSEL_BITMAP_HEADER_BYTES;
        // 2160 = 720 · 3, one row of 24-bit pixels.
        EXPECT_FALSE(untouched(output, picture, picture + 2160));
        EXPECT_FALSE(untouched(output, kBitmapBytes - 2160, kBitmapBytes));
        EXPECT_TRUE(untouched(output, kBitmapBytes, output.size()));
    }
}

TEST_F(TesselDecode, NoOutputFlagDecodesButWritesNothing) {
    const auto& group = palGroup();
    auto output = sentinelBuffer(kPictureBytes);
    // The result of the sequence header call is not checked; only the frames must decode.
    DecodeMpeg4(handle_, group.sequenceHeader.data(), output.data(), uint32_t(group.sequenceHeader.size()), true);
    for (const auto& frame : group.frames)
        EXPECT_GT(DecodeMpeg4(handle_, frame.data(), output.data(), uint32_t(frame.size()), true), 0);
    EXPECT_TRUE(untouched(output, 0, output.size()));

    auto bitmap = sentinelBuffer(kBitmapBytes);
    EXPECT_GT(decodeEx(handle_, group.frames[0], bitmap, true), 0);
    // With the no-output flag a header may be written; only the picture area must stay untouched.
    EXPECT_TRUE(untouched(bitmap, TESSEL_BITMAP_HEADER_BYTES, bitmap.size()));
}

TEST(CXvidDecoderClass, FollowsTheSequenceHeadersOfItsStream) {
    CXvidDecoder decoder;
    ASSERT_TRUE(decoder.hasCodec());
    EXPECT_GE(decoder.createResult(), 0);
    // The size is zero until a sequence header is seen, and the pixel depth is 24 bits from the
    // start.
    EXPECT_EQ(decoder.width(), 0);
    EXPECT_EQ(decoder.height(), 0);
    EXPECT_EQ(decoder.bitsPerPixel(), 24);

    const auto& pal = palGroup();
    auto picture = sentinelBuffer(kPictureBytes);
    decoder.Decode(pal.sequenceHeader.data(), picture.data(), uint32_t(pal.sequenceHeader.size()));
    EXPECT_EQ(decoder.width(), 720);
    EXPECT_EQ(decoder.height(), 576);
    EXPECT_FALSE(decoder.lastDecodeGavePicture());
    EXPECT_TRUE(untouched(picture, 0, picture.size()));

    // The same decoder object takes a new size from a later sequence header, without being
    // rebuilt.
    const auto small = groupOfSize(352, 288);
    decoder.Decode(small.sequenceHeader.data(), picture.data(), uint32_t(small.sequenceHeader.size()));
    EXPECT_EQ(decoder.width(), 352);
    EXPECT_EQ(decoder.height(), 288);
    decoder.Decode(small.frames[0].data(), picture.data(), uint32_t(small.frames[0].size()));
    EXPECT_TRUE(decoder.lastDecodeGavePicture());
    // The last row, 352 · 3 = 1056 bytes, ends at 352 · 288 · 3 = 304128. Nothing past it is
    // written, although the buffer holds a full 720 x 576 picture.
    EXPECT_FALSE(untouched(picture, size_t(352) * 288 * 3 - 1056, size_t(352) * 288 * 3));
    EXPECT_TRUE(untouched(picture, size_t(352) * 288 * 3, picture.size()));
}
