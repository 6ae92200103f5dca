// Exports across what the disk cannot read, judged from outside: an export
// that wrote no picture leaves nothing it made, and a raw copy of a block
// with one bad sector loses that sector alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "storage/records/BlockRecords.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kBlockSectors = records::kBlockSectors;
constexpr uint64_t kBlockBytes = kBlockSectors * kSectorBytes;

// Field pictures of 352 x 240 at 20 a second.
mediawriter::Recording fieldPictures(uint32_t pictures, uint32_t perBlock) {
    mediawriter::Recording r;
    r.width = 352;
    r.height = 240;
    r.fps = 20;
    r.pictures = pictures;
    r.picturesPerBlock = perBlock;
    return r;
}

// ---------------------------------------------------------------------------------------------
// An export that ends with text 5 without a picture takes away what it made
// (the empty-range tests of the frame show that), never what was there.

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// An end block below the start block walks no picture. The folder the
// export was asked about is the operator's: it stays with what else it
// holds, though the export wrote nothing into it.
TEST(ExportLoss, AnExportThatWroteNoPictureKeepsTheOperatorsFolder) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fieldPictures(6, 2));
    exporting::ExportJob job = diskJob(recording, ExportKind::Jpg, scratch.path(), "clip");
    job.range.StartBlock = 2;
    job.range.StartPicture = 0;
    job.range.EndBlock = 1;
    std::filesystem::create_directories(scratch.file("clip"));
    writeText(scratch.file("clip/notes.txt"), "the operator's");
    const auto run = runJob(job);
    EXPECT_EQ(run->result, exporting::kNoPictureExported);
    EXPECT_EQ(run->host.questions, std::vector<int>{15});
    EXPECT_EQ(filesIn(scratch.file("clip")), std::vector<std::string>{"notes.txt"});
}

// ---------------------------------------------------------------------------------------------
// A raw copy of a block with one sector the disk cannot read.

// The block is copied but for that sector, which reads as zeros; the trace
// names it and the copy ends with text 5.
TEST(ExportLoss, ARawCopyLosesOnlyTheSectorItCannotRead) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fieldPictures(6, 2));
    ASSERT_EQ(recording.written.blocks.size(), 3u);
    // The first sector of the block's second picture.
    const uint32_t badSector = recording.written.blocks[1].pictures[1].sector;
    WatchedDrives drives(refusingSectors(badSector, 1));
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    EXPECT_EQ(runJob(diskJob(recording, ExportKind::Raw, scratch.path(), "raw"), options)->result,
              exporting::kRawBlockUnreadable);
    EXPECT_NE(trace.text.find("sectors " + std::to_string(badSector) + " to " + std::to_string(badSector) +
                              " unreadable"),
              std::string::npos)
        << trace.text;

    const std::vector<uint8_t> copy = readWholeFile(scratch.file("raw.VOD"));
    ASSERT_EQ(copy.size(), 3 * kBlockBytes);
    std::vector<uint8_t> expected;
    for (const mediawriter::WrittenBlock& block : recording.written.blocks) {
        const std::vector<uint8_t> disk = readImage(recording.image, block.sector * kSectorBytes, kBlockBytes);
        expected.insert(expected.end(), disk.begin(), disk.end());
    }
    const size_t bad = size_t(kBlockBytes + (badSector - recording.written.blocks[1].sector) * kSectorBytes);
    std::fill(expected.begin() + std::ptrdiff_t(bad), expected.begin() + std::ptrdiff_t(bad + kSectorBytes), 0);
    EXPECT_TRUE(copy == expected);
}

}  // namespace
