// Raw exports: whole blocks of a disk recording, compared byte for byte
// with the image, in parts that begin at the recording's block numbers that
// are multiples of 2048.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "export/ExportDispatch.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/SparseImage.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using exporting::ExportKind;
using namespace workertest;

// 2097152 bytes is 4096 sectors of 512 bytes, so kBlockBytes and kBlockSectors describe the same
// block. Every byte offset below is a sector number times 512.
constexpr uint64_t kBlockBytes = 2097152;
constexpr uint32_t kBlockSectors = 4096;
// Parts begin at recording blocks that are multiples of this, so block 2048 opens part 1
// (raw_1.VOD), and blocks 0 to 2047 belong to raw.VOD.
constexpr uint32_t kPartBlocks = 2048;

// The vector is shrunk to what was actually read, so a file shorter than offset + n gives a
// shorter vector. A comparison with a full block then fails instead of matching zero padding.
std::vector<uint8_t> bytesAt(const std::string& path, uint64_t offset, uint64_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(offset));
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// std::filesystem::file_size throws on a missing file, so a size check on a part that was never
// written ends the test with an exception.
uint64_t sizeOf(const std::string& path) { return std::filesystem::file_size(path); }

// Two pictures to a block make the recording fill exactly `blocks` blocks; for example,
// smallBlocks(3) gives 6 pictures in 3 blocks.
mediawriter::Recording smallBlocks(uint32_t blocks) {
    mediawriter::Recording r;
    r.pictures = blocks * 2;
    r.picturesPerBlock = 2;
    return r;
}

// A recording of two blocks that are its blocks 2047 and 2048: its entry
// row starts 2047 blocks before them on a disk large enough to hold them.
struct FarBlocks {
    std::string image;
    TEntryRow row{};
    // Sector on the image where the first written block, the recording's block 2047, physically
    // begins.
    uint32_t firstBlockSector = 0;
    std::unique_ptr<DriveList> drives;
};

// The first block is placed (2048 - 1) * 4096 = 8384512 sectors past the data start. That is
// 4292870144 bytes, about 4 GiB, which is why the disk is 6 GiB. Moving the row's FirstSector back
// to the data start makes the export count those two written blocks as 2047 and 2048.
FarBlocks writeFarBlocks(const ScratchDir& scratch) {
    FarBlocks out;
    out.image = scratch.file("far.img");
    mediawriter::DefaultDiskWriter disk(out.image, {.sizeBytes = 6ull << 30});
    const uint32_t entrySector = disk.area1().dataStart();
    out.firstBlockSector = entrySector + (kPartBlocks - 1) * kBlockSectors;
    disk.area1().placeNextBlockAt(out.firstBlockSector);
    disk.area1().addRecording(smallBlocks(2));
    // The row is copied by value, so resetting FirstSector changes only the job's copy and never
    // the row the writer puts on the image.
    out.row = disk.area1().rows().back();
    out.row.FirstSector = entrySector;
    disk.finish();
    // Opened only after finish(), over the completed image.
    out.drives = std::make_unique<DriveList>(out.image);
    return out;
}

// Block numbers count from the row's FirstSector, so startBlock 2047 is the first written block;
// both ends of the range are inclusive.
exporting::ExportJob farJob(const FarBlocks& far, const std::string& folder, int32_t startBlock, int32_t endBlock) {
    exporting::ExportJob job;
    job.kind = ExportKind::Raw;
    job.request.Disk = 0;
    job.request.Entry = far.row;
    job.path = folder;
    job.prefix = "raw";
    job.range.StartBlock = startBlock;
    job.range.EndBlock = endBlock;
    return job;
}

// Block 1 of a 3-block recording lies far below 2048, so exactly one part is made, holding exactly
// written block 1.
TEST(SaveRawVod, ARangeOfOneBlockIsOnePartOfThatBlock) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, smallBlocks(3));
    exporting::ExportJob job = diskJob(recording, ExportKind::Raw, scratch.path() + "/", "raw");
    // StartBlock equal to EndBlock selects a single block because the range is inclusive.
    job.range.StartBlock = job.range.EndBlock = 1;
    const auto run = runJob(job);
    EXPECT_EQ(run->result, exporting::kExportComplete);
    const std::string part = scratch.file("raw.VOD");
    ASSERT_EQ(sizeOf(part), kBlockBytes);
    EXPECT_EQ(bytesAt(part, 0, kBlockBytes),
              bytesAt(recording.image, uint64_t(recording.written.blocks[1].sector) * 512, kBlockBytes));
    EXPECT_FALSE(fileExists(scratch.file("raw_1.VOD")));
}

struct PartCase {
    const char* name;
    int32_t startBlock;
    int32_t endBlock;
    // Expected size of raw.VOD when the range reaches below block 2048.
    uint64_t firstPartBytes;  // 0: no first part
    friend void PrintTo(const PartCase& c, std::ostream* out) { *out << c.name; }
};

class RawParts : public testing::TestWithParam<PartCase> {};

// Block 2048 of the recording begins part 1 at its offset 0, whichever
// block the range starts at.
TEST_P(RawParts, BeginAtBlock2048) {
    const PartCase& c = GetParam();
    ScratchDir scratch;
    const FarBlocks far = writeFarBlocks(scratch);
    const std::string out = scratch.path() + "/out";
    std::filesystem::create_directories(out);
    // An older, longer part 1 is asked about and then written from empty.
    std::ofstream(out + "/raw_1.VOD").close();
    // The stale file is three blocks long, so a part that was appended to or only partly
    // overwritten shows up as longer than one block in the size check below.
    std::filesystem::resize_file(out + "/raw_1.VOD", 3 * kBlockBytes);
    const auto run = runJob(farJob(far, out, c.startBlock, c.endBlock));
    EXPECT_EQ(run->result, exporting::kExportComplete);
    // The host is asked exactly once and records the value 3; raw.VOD did not exist beforehand, so
    // it raises no question.
    EXPECT_EQ(run->host.questions, std::vector<int>{3});

    // Block 2048 follows directly at block2047 + kBlockBytes on the image, and the raw_1.VOD check
    // relies on that placement.
    const uint64_t block2047 = uint64_t(far.firstBlockSector) * 512;
    // In the from_2048 case the range starts inside part 1, so no raw.VOD is created at all.
    if (c.firstPartBytes == 0) {
        EXPECT_FALSE(fileExists(out + "/raw.VOD"));
    } else {
        ASSERT_EQ(sizeOf(out + "/raw.VOD"), c.firstPartBytes);
        EXPECT_EQ(bytesAt(out + "/raw.VOD", 0, kBlockBytes), bytesAt(far.image, block2047, kBlockBytes));
    }
    ASSERT_EQ(sizeOf(out + "/raw_1.VOD"), kBlockBytes);
    EXPECT_EQ(bytesAt(out + "/raw_1.VOD", 0, kBlockBytes), bytesAt(far.image, block2047 + kBlockBytes, kBlockBytes));
    // The range ends at block 2048, inside part 1, so no further part may appear.
    EXPECT_FALSE(fileExists(out + "/raw_2.VOD"));
}

// 2047 to 2048 spans parts 0 and 1 with one block each, and 2048 to 2048 lies wholly in part 1.
INSTANTIATE_TEST_SUITE_P(SaveRawVod, RawParts,
                         testing::Values(PartCase{"from_2047_to_2048", 2047, 2048, kBlockBytes},
                                         PartCase{"from_2048", 2048, 2048, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Answering no to the question about the existing raw_1.VOD declines the export. raw.VOD, already
// written with block 2047, stays, and raw_1.VOD keeps its 4 bytes "keep".
TEST(SaveRawVod, NoToALaterPartEndsTheExportAndKeepsTheFile) {
    ScratchDir scratch;
    const FarBlocks far = writeFarBlocks(scratch);
    std::ofstream(scratch.file("raw_1.VOD")) << "keep";
    const auto run = runJob(farJob(far, scratch.path(), 2047, 2048), {.answerYes = false});
    EXPECT_EQ(run->result, exporting::kExportDeclined);
    EXPECT_EQ(sizeOf(scratch.file("raw.VOD")), kBlockBytes);
    EXPECT_EQ(sizeOf(scratch.file("raw_1.VOD")), 4u);
}

// The copy of a wide disk's block carries the "NVR" mark whatever the disk
// held there; everything else comes over as it is.
TEST(SaveRawVod, AWideDisksBlocksCarryTheNvrMark) {
    ScratchDir scratch;
    const std::string image = scratch.file("wide.img");
    mediawriter::Recording r = smallBlocks(2);
    r.width = 360;
    mediawriter::WideDiskWriter disk(image);
    const mediawriter::WrittenRecording written = disk.addRecording(r);
    const TEntryRowWide row = disk.rows().back();
    disk.finish();
    const uint8_t unmarked[3] = {0, 0, 0};
    // Bytes 1 to 3 of block 0 are zeroed on the image after finish(), so the "NVR" in the copy
    // cannot have come from the disk.
    disk.image().writeBytes(uint64_t(written.blocks[0].sector) * 512 + 1, unmarked);
    DriveList drives(image);

    exporting::ExportJob job;
    job.kind = ExportKind::Raw;
    job.request.Disk = 0;
    job.request.WideEntry = row;
    job.family = &storage::kWideDiskFamily;
    job.path = scratch.path();
    job.prefix = "wide";
    // EndBlock is inclusive, so the part is expected to hold two blocks.
    job.range.EndBlock = 1;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string part = scratch.file("wide.VOD");
    ASSERT_EQ(sizeOf(part), 2 * kBlockBytes);
    for (size_t b = 0; b < 2; ++b) {
        std::vector<uint8_t> expected = bytesAt(image, uint64_t(written.blocks[b].sector) * 512, kBlockBytes);
        // Exactly three bytes are copied with no terminating zero, so only bytes 1 to 3 of the
        // expected block differ from the disk.
        std::memcpy(expected.data() + 1, "NVR", 3);
        EXPECT_EQ(bytesAt(part, b * kBlockBytes, kBlockBytes), expected) << "block " << b;
    }
}

// A header that claims more items than any header holds is read again,
// and is copied as the disk holds it: the reads' own repair of the count
// never reaches the copy, on a default disk as on a wide one (whose copy
// differs from the disk only by its "NVR" mark).
class RawCopyOfAnImpossibleCount : public testing::TestWithParam<bool> {};

TEST_P(RawCopyOfAnImpossibleCount, IsTheDisksBytes) {
    const bool wide = GetParam();
    ScratchDir scratch;
    std::string image = scratch.file("disk.img");
    std::unique_ptr<DriveList> drives;
    std::optional<DiskRecording> recording;
    exporting::ExportJob job;
    mediawriter::WrittenRecording written;
    // The wide branch fills the job field by field; the default branch takes a ready job from
    // diskJob.
    if (wide) {
        mediawriter::Recording r = smallBlocks(3);
        r.width = 360;
        mediawriter::WideDiskWriter disk(image);
        written = disk.addRecording(r);
        job.request.WideEntry = disk.rows().back();
        job.family = &storage::kWideDiskFamily;
        disk.finish();
        job.kind = ExportKind::Raw;
        job.request.Disk = 0;
        job.path = scratch.path();
        job.prefix = "raw";
        // EndBlock 2 takes in all three blocks of the recording.
        job.range.EndBlock = 2;
        drives = std::make_unique<DriveList>(image);
    } else {
        recording = writeDiskRecording(scratch, smallBlocks(3));
        image = recording->image;
        written = recording->written;
        job = diskJob(*recording, ExportKind::Raw, scratch.path(), "raw");
    }
    constexpr uint64_t kItemCountOffset = 20;
    // 0xFFFFFFFF is written little-endian into block 1's header on the image file after the job is
    // built and before it runs.
    patchLe32(image, uint64_t(written.blocks[1].sector) * 512 + kItemCountOffset, 0xFFFFFFFFu);
    EXPECT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string part = scratch.file("raw.VOD");
    ASSERT_EQ(sizeOf(part), 3 * kBlockBytes);
    for (size_t b = 0; b < 3; ++b) {
        // Read after the patch, so the expected bytes hold 0xFFFFFFFF; a copy carrying a repaired
        // count would differ here.
        std::vector<uint8_t> expected = bytesAt(image, uint64_t(written.blocks[b].sector) * 512, kBlockBytes);
        if (wide) std::memcpy(expected.data() + 1, "NVR", 3);
        EXPECT_TRUE(bytesAt(part, b * kBlockBytes, kBlockBytes) == expected) << "block " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(SaveRawVod, RawCopyOfAnImpossibleCount, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "wide_disk" : "default_disk"); });

// Cancel keeps the parts so far; a failed write removes the part it was writing.
TEST(SaveRawVod, CancelKeepsWhatWasCopied) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, smallBlocks(4));
    exporting::ExportJob job = diskJob(recording, ExportKind::Raw, scratch.path(), "raw");
    // The flag is passed to runExport as its termination flag, and the reporter raises it from
    // inside the export.
    std::atomic<bool> terminated{false};
    struct CancelAfterTwo : RecordingReporter {
        std::atomic<bool>* flag;
        void setProgress(int percent) override {
            RecordingReporter::setProgress(percent);
            // Cancellation is raised on the second progress report; of 4 blocks, raw.VOD must then
            // hold exactly 2.
            if (progress.size() == 2) *flag = true;
        }
    } cancelling;
    cancelling.flag = &terminated;
    FakeHost host;
    // runExport is called directly rather than through runJob so the test can pass its own
    // reporter and flag.
    EXPECT_EQ(exporting::runExport(job, host, cancelling, terminated, {}), exporting::kExportCancelled);
    EXPECT_EQ(sizeOf(scratch.file("raw.VOD")), 2 * kBlockBytes);
}

TEST(SaveRawVod, AFailedWriteRemovesThePart) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, smallBlocks(2));
    // The folder does not exist, so the part cannot be written; the result is kExportFailed and no
    // raw.VOD is left behind.
    const auto run = runJob(diskJob(recording, ExportKind::Raw, scratch.path() + "/missing/folder", "raw"));
    EXPECT_EQ(run->result, exporting::kExportFailed);
    EXPECT_FALSE(fileExists(scratch.path() + "/missing/folder/raw.VOD"));
}

}  // namespace
