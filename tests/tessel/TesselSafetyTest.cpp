// Tessel never writes past the output its caller sized, never lets the codec
// read past the frame its caller passed, and never lets it take a picture
// size its caller cannot take, whatever the stream says.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "decoders/tessel/CXvidDecoder.h"
#include "decoders/tessel/Tessel.h"
#include "platform/GuardedBuffer.h"
#include "tests/tessel/TesselTestSupport.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"

using namespace tesseltest;

namespace {

struct SizeCase {
    const char* name;
    int width;
    int height;
    bool palFirst;  // the decoder already follows a 720 x 576 stream

    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

class OutputSize : public ::testing::TestWithParam<SizeCase> {};

bool aboveLargest(const SizeCase& c) { return c.width > TESSEL_MAX_WIDTH || c.height > TESSEL_MAX_HEIGHT; }

}  // namespace

// A sequence header of another size than the output never reaches the codec;
// taken without a picture size, one within the largest picture sets the
// stream's size, whose frames then write nothing into the output either.
TEST_P(OutputSize, StreamOfAnotherSizeWritesNothingBehindTheHeader) {
    const SizeCase& c = GetParam();
    const auto other = groupOfSize(c.width, c.height);
    const int handle = GetXvidDecoder();
    // Room for the announced picture, so a stray write lands in the sentinel
    // rather than in memory the test cannot see.
    auto output = sentinelBuffer(TESSEL_BITMAP_HEADER_BYTES + size_t(c.width) * c.height * 3 + kPictureBytes);

    if (c.palFirst) {
        decodeEx(handle, palGroup().sequenceHeader, output);
        EXPECT_GT(decodeEx(handle, palGroup().frames[0], output), 0);
        std::fill(output.begin(), output.end(), kSentinel);
    }
    EXPECT_EQ(decodeEx(handle, other.sequenceHeader, output), TESSEL_ERR_LAYER_SIZE);
    EXPECT_EQ(decodeEx(handle, other.sequenceHeader, output, true), TESSEL_ERR_LAYER_SIZE);
    const int plain =
        DecodeMpeg4(handle, other.sequenceHeader.data(), nullptr, uint32_t(other.sequenceHeader.size()), true);
    if (aboveLargest(c)) {
        EXPECT_EQ(plain, TESSEL_ERR_LAYER_SIZE);
    } else {
        EXPECT_GT(plain, 0);
        for (const auto& frame : other.frames) EXPECT_EQ(decodeEx(handle, frame, output), TESSEL_ERR_OUTPUT_SIZE);
        EXPECT_GT(decodeEx(handle, other.frames[0], output, true), 0);
    }
    EXPECT_TRUE(untouched(output, TESSEL_BITMAP_HEADER_BYTES, output.size()));

    // Back at the output's size, pictures are written again.
    decodeEx(handle, palGroup().sequenceHeader, output);
    EXPECT_GT(decodeEx(handle, palGroup().frames[0], output), 0);
    EXPECT_FALSE(untouched(output, kBitmapBytes - 2160, kBitmapBytes));
    EXPECT_TRUE(untouched(output, kBitmapBytes, output.size()));
    EXPECT_EQ(DeleteXvidDecoder(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Tessel, OutputSize,
                         ::testing::Values(SizeCase{"FullHdIntoFreshDecoder", 1920, 1080, false},
                                           SizeCase{"FullHdAfterPal", 1920, 1080, true},
                                           SizeCase{"CifAfterPal", 352, 288, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The codec makes its buffers for any size a header announces: a header
// beyond the largest picture, or one whose size cannot be read, is refused
// before the codec sees a byte of the call, wherever it lies in the bytes;
// the decoder goes on following its stream.
TEST(TesselSafety, AHeaderBeyondTheLargestPictureNeverReachesTheCodec) {
    const int handle = GetXvidDecoder();
    const auto& pal = palGroup();
    platform::GuardedBuffer picture(kPictureBytes);
    ASSERT_GT(DecodeMpeg4(handle, pal.sequenceHeader.data(), nullptr, uint32_t(pal.sequenceHeader.size()), false), 0);
    struct RefusedHeader {
        const char* name;
        mpeg4fixtures::LayerHeaderFields fields;
    };
    const RefusedHeader refused[] = {{"8176 x 8176", {.width = 8176, .height = 8176}},
                                     {"721 x 576", {.width = 721}},
                                     {"720 x 577", {.height = 577}},
                                     {"binary shape", {.shape = 1}}};
    for (const RefusedHeader& r : refused) {
        SCOPED_TRACE(r.name);
        // In the middle of a frame: the codec looks for headers at any byte.
        std::vector<uint8_t> crafted = pal.frames[0];
        const std::vector<uint8_t> header = mpeg4fixtures::layerHeader(r.fields);
        crafted.insert(crafted.begin() + ptrdiff_t(crafted.size() / 2), header.begin(), header.end());
        EXPECT_EQ(DecodeMpeg4(handle, crafted.data(), picture.data(), uint32_t(crafted.size()), false),
                  TESSEL_ERR_LAYER_SIZE);
    }
    // The largest picture itself is taken, and the stream's frames go on at its size.
    const std::vector<uint8_t> largest =
        mpeg4fixtures::layerHeader({.width = TESSEL_MAX_WIDTH, .height = TESSEL_MAX_HEIGHT});
    EXPECT_GT(DecodeMpeg4(handle, largest.data(), nullptr, uint32_t(largest.size()), false), 0);
    EXPECT_GT(DecodeMpeg4(handle, pal.frames[0].data(), picture.data(), uint32_t(pal.frames[0].size()), false), 0);
    EXPECT_EQ(DeleteXvidDecoder(handle), 0);
}

TEST(TesselSafety, UnknownHandleWritesOnlyTheHeader) {
    auto output = sentinelBuffer(kBitmapBytes);
    EXPECT_EQ(decodeEx(12345, palGroup().frames[0], output), 0);
    EXPECT_FALSE(untouched(output, 0, TESSEL_BITMAP_HEADER_BYTES));
    EXPECT_TRUE(untouched(output, TESSEL_BITMAP_HEADER_BYTES, output.size()));
}

TEST(TesselSafety, MissingBuffersAreRefusedOrSkipped) {
    const int handle = GetXvidDecoder();
    const auto& group = palGroup();
    EXPECT_EQ(DecodeMpeg4Ex(handle, nullptr, nullptr, 100, false, kHeight, kWidth), TESSEL_ERR_INPUT);
    EXPECT_GE(DecodeMpeg4(handle, nullptr, nullptr, 0, false), 0);
    EXPECT_GT(DecodeMpeg4Ex(handle, group.sequenceHeader.data(), nullptr, uint32_t(group.sequenceHeader.size()),
                            false, kHeight, kWidth),
              0);
    // No output buffer: the frame is decoded without a picture.
    EXPECT_GT(DecodeMpeg4Ex(handle, group.frames[0].data(), nullptr, uint32_t(group.frames[0].size()), false,
                            kHeight, kWidth),
              0);
    EXPECT_EQ(DecodeMpeg4(handle, group.frames[1].data(), nullptr, 0x80000000u, false), TESSEL_ERR_INPUT);
    DeleteXvidDecoder(handle);
}

// Frames that end right before an unreadable page: damaged, truncated or
// empty, they must neither fault nor write outside the picture.
TEST(TesselSafety, DamagedFramesAtTheEndOfReadableMemory) {
    const size_t areaBytes = 4 * 4096;
    platform::GuardedBuffer area(areaBytes);
    uint8_t* const areaEnd = area.data() + areaBytes;

    const auto& group = palGroup();
    const int handle = GetXvidDecoder();
    auto output = sentinelBuffer(kBitmapBytes + 4096);
    auto decodeAtEnd = [&](const uint8_t* bytes, size_t length) {
        uint8_t* frame = areaEnd - length;
        std::memcpy(frame, bytes, length);
        DecodeMpeg4Ex(handle, frame, output.data(), uint32_t(length), false, kHeight, kWidth);
    };

    decodeAtEnd(group.sequenceHeader.data(), group.sequenceHeader.size());
    const auto& intra = group.frames[0];
    for (size_t cut : {size_t(0), size_t(1), size_t(5), intra.size() / 7, intra.size() / 2})
        decodeAtEnd(intra.data(), std::min(intra.size(), std::min(areaBytes, cut)));
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> junk(4 + random() % 3000);
        for (auto& b : junk) b = uint8_t(random());
        const uint8_t pictureStart[] = {0x00, 0x00, 0x01, 0xB6};
        std::memcpy(junk.data(), pictureStart, sizeof pictureStart);
        decodeAtEnd(junk.data(), junk.size());
    }
    EXPECT_TRUE(untouched(output, kBitmapBytes, output.size()));
    DeleteXvidDecoder(handle);
}
