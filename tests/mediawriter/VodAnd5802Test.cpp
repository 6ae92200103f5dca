// Recording files (whole 2 MB blocks, sector addresses from the file start)
// and the 5802 disk signature.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using namespace mediawriter_test;
using mediawriter::Recording;

constexpr uint64_t kBlockBytes = 2097152;

Recording threeBlocks() {
    Recording r;
    r.type = mediawriter::RecordingType::Timer;
    r.pictures = 7;
    r.picturesPerBlock = 3;
    return r;
}

TEST(RecordingFile, PlainFileIsARunOfWholeBlocks) {
    TempDir scratch;
    const std::string path = scratch.file("A.VOD");
    const auto written = mediawriter::writeVodFile(path, threeBlocks());
    ASSERT_EQ(written.blocks.size(), 3u);
    EXPECT_EQ(std::filesystem::file_size(path), 3 * kBlockBytes);
    for (uint32_t k = 0; k < 3; ++k) {
        const auto header = readBytes(path, k * kBlockBytes, 2048);
        EXPECT_NE(textAt(header, 1, 3), "NVR");
        EXPECT_EQ(header[3], 'S');
        EXPECT_EQ(header[4 + 6], 3);  // Timer in the start time's type byte
        EXPECT_EQ(written.blocks[k].sector, k * 4096);
        const auto picture = readBytes(path, uint64_t(written.blocks[k].pictures[0].sector) * 512, 512);
        EXPECT_EQ(textAt(picture, 0, 2), "\xFF\xD8");
    }
}

TEST(RecordingFile, NvrFileAndTrailingPart) {
    TempDir scratch;
    const std::string path = scratch.file("B.VOD");
    Recording r = threeBlocks();
    r.width = 360;
    mediawriter::writeVodFile(path, r, {.nvr = true, .trailingBytes = 1 << 20});
    EXPECT_EQ(std::filesystem::file_size(path), 3 * kBlockBytes + (1 << 20));
    EXPECT_EQ(textAt(readBytes(path, 0, 4), 1, 3), "NVR");
    EXPECT_EQ(textAt(readBytes(path, 2 * kBlockBytes, 4), 1, 3), "NVR");
}

TEST(Disk5802, SectorZeroBeginsWithTheSignature) {
    TempDir scratch;
    mediawriter::Disk5802Writer disk(scratch.file("5802.img"));
    disk.finish();
    EXPECT_EQ(textAt(readSectors(disk.image().path(), 0), 0, 4), "\x03\x12\x11\x11");
}

}  // namespace
