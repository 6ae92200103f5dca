// Tessel never writes past the output its caller sized, and never lets the
// codec read past the frame its caller passed, whatever the stream says.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "decoders/tessel/CXvidDecoder.h"
#include "decoders/tessel/Tessel.h"
#include "tests/tessel/TesselTestSupport.h"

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

}  // namespace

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
    EXPECT_GT(decodeEx(handle, other.sequenceHeader, output), 0);
    for (const auto& frame : other.frames) EXPECT_EQ(decodeEx(handle, frame, output), TESSEL_ERR_OUTPUT_SIZE);
    EXPECT_GT(decodeEx(handle, other.frames[0], output, true), 0);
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
    const long pageBytes = sysconf(_SC_PAGESIZE);
    const size_t areaBytes = size_t(pageBytes) * 4;
    auto* area = static_cast<uint8_t*>(
        mmap(nullptr, areaBytes + size_t(pageBytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(area, MAP_FAILED);
    ASSERT_EQ(mprotect(area + areaBytes, size_t(pageBytes), PROT_NONE), 0);
    uint8_t* const areaEnd = area + areaBytes;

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
    munmap(area, areaBytes + size_t(pageBytes));
}
