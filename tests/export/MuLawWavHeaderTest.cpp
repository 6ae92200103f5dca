// The mu-law wave header's bytes at their offsets, written out by hand, and
// the stream format taken from it.
#include <gtest/gtest.h>

#include <cstring>

#include "export/avi/TMuLawWavHeader.h"

using namespace exporting;

namespace {

// Reads four bytes as a little-endian value: bytes 0x10, 0x27, 0x00, 0x00 give 0x2710, that is
// 10000.
uint32_t at32(const uint8_t* p, size_t offset) {
    return uint32_t(p[offset]) | uint32_t(p[offset + 1]) << 8 | uint32_t(p[offset + 2]) << 16 |
           uint32_t(p[offset + 3]) << 24;
}
// The same little-endian read over two bytes.
uint16_t at16(const uint8_t* p, size_t offset) { return uint16_t(p[offset] | p[offset + 1] << 8); }

TEST(MuLawWavHeader, BytesAndFormatOfMonoAndStereoBlocks) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint32_t audioBytes;
        // Rate times channels, one byte per sample: 22050 × 2 gives 44100 for stereo.
        uint32_t bytesPerSecond;
        uint16_t blockAlign;
    } cases[] = {
        {.channels = 1, .rate = 10725, .audioBytes = 1000, .bytesPerSecond = 10725, .blockAlign = 1},
        {.channels = 2, .rate = 22050, .audioBytes = 4097, .bytesPerSecond = 44100, .blockAlign = 2},
    };
    for (const Case& c : cases) {
        const TMuLawWavHeader header = makeMuLawWavHeader(c.channels, c.rate, c.audioBytes);
        // One byte more than the 44 the header fills, zeroed first, so the last byte shows whether
        // write goes past the header.
        uint8_t bytes[45] = {};
        header.write(bytes);
        EXPECT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
        // The size after "RIFF" is the audio bytes plus 28: 1000 audio bytes give 1028.
        EXPECT_EQ(at32(bytes, 4), c.audioBytes + 28);
        EXPECT_EQ(std::memcmp(bytes + 8, "WAVEfmt\0", 8), 0);
        EXPECT_EQ(at32(bytes, 16), 8u);
        // Tag 7 is the wave format code for mu-law, stored as eight bits per sample.
        EXPECT_EQ(at16(bytes, 20), 7);
        EXPECT_EQ(at16(bytes, 22), c.channels);
        EXPECT_EQ(at32(bytes, 24), c.rate);
        EXPECT_EQ(at32(bytes, 28), c.bytesPerSecond);
        EXPECT_EQ(at16(bytes, 32), c.blockAlign);
        EXPECT_EQ(at16(bytes, 34), 8);
        EXPECT_EQ(std::memcmp(bytes + 36, "data", 4), 0);
        EXPECT_EQ(at32(bytes, 40), c.audioBytes);
        EXPECT_EQ(bytes[44], 0) << "the 45th byte is never written";

        // The format taken from the header must match the same fields, with no extra bytes.
        const WaveFormatEx format = waveFormatOf(header);
        EXPECT_EQ(format.formatTag, 7);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSecond, c.rate);
        EXPECT_EQ(format.averageBytesPerSecond, c.bytesPerSecond);
        EXPECT_EQ(format.blockAlign, c.blockAlign);
        EXPECT_EQ(format.bitsPerSample, 8);
        EXPECT_EQ(format.extraSize, 0);
    }
}

}  // namespace
