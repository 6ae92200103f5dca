// The sample-disk tool writes the disk and the recording files that the run
// script shows, and a disk of each other family: as its run for the tests'
// shared sample media left them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/common/SharedSampleMedia.h"
#include "tests/mediawriter/TestFiles.h"

namespace {

using namespace mediawriter_test;

TEST(SampleDiskTool, WritesADiskWithEveryTypeRecordingFilesAndTheOtherFamilies) {
    const std::string disk = sampletest::sharedSample("disk0.img");
    EXPECT_EQ(textAt(readSectors(disk, 8192), 0, 9), std::string("ZUMRA2.1\0", 9));
    const auto header = readSectors(disk, 8201);
    const uint32_t rows = u32At(header, 4) - u32At(header, 8);
    EXPECT_GE(rows, 8u);
    std::set<uint8_t> types;
    bool audio = false;
    bool mpeg4 = false;
    const auto ring = readSectors(disk, 8202, (rows + 3) / 4);
    for (uint32_t k = 0; k < rows; ++k) {
        types.insert(ring[k * 128 + 6]);
        const auto block = readSectors(disk, u32At(ring, k * 128 + 16), 4);
        EXPECT_EQ(block[3], 'S');
        audio = audio || block[24] == 1;
        mpeg4 = mpeg4 || block[25] == 8;
    }
    EXPECT_EQ(types, (std::set<uint8_t>{0, 1, 2, 3}));
    EXPECT_TRUE(audio);
    EXPECT_TRUE(mpeg4);
    EXPECT_EQ(textAt(readSectors(sampletest::sharedSample("disk5802.img"), 0), 0, 4), "\x03\x12\x11\x11");
    EXPECT_EQ(textAt(readSectors(sampletest::sharedSample("diskwide.img"), 8192), 0, 9), std::string("ZUMRA3.3\0", 9));

    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(sampletest::sharedSample("vod"))) {
        EXPECT_EQ(entry.path().extension(), ".VOD");
        EXPECT_GT(entry.file_size(), 0u);
        EXPECT_EQ(entry.file_size() % 2097152, 0u);
        ++files;
    }
    // Two of plain pictures, one of an NVR's cameras, one each of formats 2 and 3.
    EXPECT_EQ(files, 5u);
}

}  // namespace
