// Recording files (whole 2 MB blocks, sector addresses from the file start),
// the 5802 disk signature, and the titles of 5802 pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using namespace mediawriter_test;
using mediawriter::Recording;

// One block is 2 MiB, 4096 sectors of 512 bytes.
constexpr uint64_t kBlockBytes = 2097152;

// Seven pictures at three per block give three blocks: three, three and one.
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
        // A plain file has no NVR marker at bytes 1 to 3.
        EXPECT_NE(textAt(header, 1, 3), "NVR");
        EXPECT_EQ(header[3], 'S');
        EXPECT_EQ(header[4 + 6], 3);  // Timer in the start time's type byte
        // Block sectors count from the file's start, so block k begins at k * 4096.
        EXPECT_EQ(written.blocks[k].sector, k * 4096);
        // Picture sectors count from the file start too, so sector * 512 is the byte offset.
        const auto picture = readBytes(path, uint64_t(written.blocks[k].pictures[0].sector) * 512, 512);
        EXPECT_EQ(textAt(picture, 0, 2), "\xFF\xD8");
    }
}

TEST(RecordingFile, NvrFileAndTrailingPart) {
    TempDir scratch;
    const std::string path = scratch.file("B.VOD");
    Recording r = threeBlocks();
    r.width = 360;
    // The NVR form puts its marker at bytes 1 to 3 of the blocks, and 1 MiB more follows the three
    // whole blocks.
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

// Sixteen channels in turn, each picture with its channel's title at byte 40
// ended by a NUL, a title too long for bytes 40 to 63 cut short.
TEST(Disk5802, PicturesOfSixteenChannelsCarryTheirTitles) {
    TempDir scratch;
    mediawriter::Disk5802Writer disk(scratch.file("5802.img"));
    disk.finish();
    // The stream writer works on the image of a disk already finished.
    mediawriter::Stream5802Writer stream(disk.image());
    mediawriter::StreamRecording5802 recording;
    recording.headers = 1;
    recording.channels = 16;
    recording.audio = false;
    recording.titles[0] = "LOBBY";
    // Channels given no title get a default, as channel 2 shows; a title is cut to 23 characters
    // so its NUL fits in bytes 40 to 63.
    recording.titles[15] = "A TITLE LONGER THAN ITS PLACE";
    const auto written = stream.addRecording(recording);
    stream.finish();
    const std::string path = disk.image().path();
    const auto header = readSectors(path, written.headers[0].sector);
    ASSERT_EQ(written.headers[0].pictureSectors.size(), 16u);
    const std::string expected[] = {std::string("LOBBY\0", 6), std::string("CAMERA 2\0", 9),
                                    std::string("A TITLE LONGER THAN ITS\0", 24)};
    const int channels[] = {1, 2, 16};
    for (size_t i = 0; i < 3; ++i) {
        const int channel = channels[i];
        EXPECT_EQ(header[4 * size_t(channel) + 1], channel - 1);  // item k holds its channel less one
        // Pictures are found by channel through pictureSectors, indexed from 0.
        const auto picture = readSectors(path, written.headers[0].pictureSectors[size_t(channel - 1)]);
        EXPECT_EQ(textAt(picture, 40, expected[i].size()), expected[i]) << channel;
        EXPECT_EQ(textAt(picture, 0, 2), "\xFF\xD8");
    }
}

}  // namespace
