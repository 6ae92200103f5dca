// Wide-format disks: the "ZUMRA3.3" tag, 256-byte ring rows two to a sector
// and blocks with "NVR" headers whose 8-byte items carry channel and time.
#include <gtest/gtest.h>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using namespace mediawriter_test;
using mediawriter::Recording;
using mediawriter::RecordingType;

TEST(WideDisk, TagRowsAndBlockItems) {
    TempDir scratch;
    mediawriter::WideDiskWriter disk(scratch.file("wide.img"));
    Recording r;
    r.type = RecordingType::AlarmMotion;
    r.width = 360;
    r.height = 288;
    r.pictures = 6;
    r.fps = 5;
    r.channelMask = 0x05;  // channels 1 and 3
    r.audio = true;
    r.channelNames[1] = "GATE";
    const auto written = disk.addRecording(r);
    disk.addRow(TEntryRowWide{});
    disk.addRow(TEntryRowWide{});
    disk.finish();
    const std::string path = disk.image().path();

    EXPECT_EQ(textAt(readSectors(path, 8192), 0, 9), std::string("ZUMRA3.3\0", 9));
    const auto header = readSectors(path, 8201);
    EXPECT_EQ(u32At(header, 4), 3u);
    EXPECT_EQ(u32At(header, 8), 0u);

    const auto ring = readSectors(path, 8202);
    EXPECT_EQ(u32At(ring, 16), 16384u);
    EXPECT_EQ(u32At(ring, 20), written.endSector() - 1);  // the last sector of its last record
    EXPECT_EQ(ring[24], 0x05);
    EXPECT_EQ(u16At(ring, 32), 0);  // Manual
    EXPECT_EQ(u16At(ring, 34), 0);  // Timer
    EXPECT_NE(u16At(ring, 36), 0);  // Alarm / Motion
    EXPECT_EQ(textAt(ring, 76, 8), "CAMERA 1");
    EXPECT_EQ(textAt(ring, 76 + 8, 8), "GATE    ");  // padded with blanks
    EXPECT_EQ(textAt(ring, 76 + 16, 8), "CAMERA 3");
    const auto& pictures = written.blocks[0].pictures;
    EXPECT_EQ(u32At(ring, 140), pictures[0].sector - 16384);
    EXPECT_EQ(u32At(ring, 148), pictures[1].sector - 16384);
    EXPECT_EQ(u32At(ring, 144), 0u);
    EXPECT_EQ(u32At(ring, 256 + 16), 0u);  // slot 1: the second row, in the same sector

    const auto block = readSectors(path, 16384, 4);
    EXPECT_EQ(textAt(block, 1, 3), "NVR");
    EXPECT_EQ(u32At(block, 20), 7u);  // audio record and six pictures
    EXPECT_EQ(block[48], 1);          // item 0: the audio record
    EXPECT_EQ(u16At(block, 50), 4);
    const auto audio = readSectors(path, 16384 + 4);
    EXPECT_EQ(u32At(audio, 8), 6u / 2 * 7000 / 5);  // three frame times of sound at the player's 7000 bytes a second
    EXPECT_GE(u32At(audio, 20), 1u);
    int32_t previousTime = -1;
    for (int i = 1; i <= 6; ++i) {
        const size_t item = 48 + 8 * i;
        EXPECT_EQ(block[item], 0) << i;
        EXPECT_EQ(block[item + 1], i % 2 == 1 ? 0 : 2) << i;  // channels 1 and 3 take turns
        const auto picture = readSectors(path, 16384 + u16At(block, item + 2));
        EXPECT_EQ(textAt(picture, 0, 2), "\xFF\xD8") << i;
        const int32_t timeMs = int32_t(u32At(block, item + 4));
        EXPECT_GE(timeMs, previousTime) << i;
        previousTime = timeMs;
    }
    EXPECT_EQ(int32_t(u32At(block, 48 + 8 * 6 + 4)), 400);  // third frame time at 5 pictures a second
}

}  // namespace
