// Size and position rules of the memory stream the readers fill.
#include <gtest/gtest.h>

#include <array>

#include "storage/MemoryStream.h"

namespace {

// Position 4 on an empty stream plus three bytes gives size 4 + 3 = 7, with bytes 0 to 3 zero and
// the position just past the written bytes.
TEST(MemoryStream, WriteGrowsFromThePositionAndFillsAGapWithZeros) {
    MemoryStream stream;
    const std::array<uint8_t, 3> bytes = {7, 8, 9};
    stream.setPosition(4);
    EXPECT_EQ(stream.write(bytes.data(), bytes.size()), 3u);
    EXPECT_EQ(stream.size(), 7u);
    EXPECT_EQ(stream.position(), 7u);
    const std::array<uint8_t, 7> expected = {0, 0, 0, 0, 7, 8, 9};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stream.data()));
}

// Shrinking from 4 to 2 pulls the position back from 4 to 2; growing to 6 leaves it at 2 and fills
// bytes 2 to 5 with zeros.
TEST(MemoryStream, SetSizeKeepsTheBytesAndPullsAPositionBackToTheEnd) {
    MemoryStream stream;
    const std::array<uint8_t, 4> bytes = {1, 2, 3, 4};
    stream.write(bytes.data(), bytes.size());
    stream.setSize(2);
    EXPECT_EQ(stream.position(), 2u);
    stream.setSize(6);
    EXPECT_EQ(stream.size(), 6u);
    EXPECT_EQ(stream.position(), 2u);
    const std::array<uint8_t, 6> expected = {1, 2, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stream.data()));
}

// replaceContent leaves the position at the end, so a read returns 0 until a seek. End minus 3 on
// 4 bytes lands at 1, and Current minus 10 from 4 clamps to 0 rather than going negative.
TEST(MemoryStream, ReadStopsAtTheEndAndSeekClampsAtTheStart) {
    MemoryStream stream;
    const std::array<uint8_t, 4> bytes = {1, 2, 3, 4};
    stream.replaceContent(bytes.data(), bytes.size());
    EXPECT_EQ(stream.position(), 4u);
    std::array<uint8_t, 8> out{};
    EXPECT_EQ(stream.read(out.data(), out.size()), 0u);
    EXPECT_EQ(stream.seek(-3, MemoryStream::SeekOrigin::End), 1u);
    EXPECT_EQ(stream.read(out.data(), out.size()), 3u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(stream.seek(-10, MemoryStream::SeekOrigin::Current), 0u);
    // A position past the end is accepted, but a read there returns nothing.
    stream.setPosition(100);
    EXPECT_EQ(stream.read(out.data(), 1), 0u);
    stream.clear();
    EXPECT_EQ(stream.size(), 0u);
    EXPECT_EQ(stream.position(), 0u);
}

}  // namespace
