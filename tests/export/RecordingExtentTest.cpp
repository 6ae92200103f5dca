// Exports of a range that its index claims far beyond the recording: a disk
// row whose last sector lies 2 TB on, over the blocks of another recording
// and then nothing, and a recording file of 4 TB whose blocks past the
// recording are all zeros. The export takes the recording's own pictures
// only, at their clean places, ends where its blocks end (a handful of
// reads past them, not a walk of the claim) and reports the read error, as
// the pictures the range claims are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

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
constexpr uint64_t kRecordingKeyOffset = 24;  // of a picture record
constexpr int32_t kTwoTerabyteBlocks = int32_t((2ull << 40) / kBlockBytes);


// The range of the job runs on to the claimed block, past its recording.
exporting::ExportJob claimingJob(exporting::ExportJob job, int32_t lastBlock) {
    job.range.EndBlock = lastBlock;
    job.range.EndPicture = 0;
    job.range.EndAddress = UINT32_MAX;
    job.size720 = false;
    return job;
}

// The recording's blocks copied right behind it, their pictures carrying
// another recording's key: what a disk holds past a recording whose row
// claims too much.
void writeAnotherRecordingBehind(const DiskRecording& recording) {
    const mediawriter::WrittenRecording& written = recording.written;
    const uint64_t blocks = written.blocks.size();
    const uint64_t from = uint64_t(written.firstSector()) * kSectorBytes;
    const uint64_t shift = blocks * kBlockBytes;
    patchImage(recording.image, from + shift, readImage(recording.image, from, size_t(shift)));
    for (const mediawriter::WrittenBlock& block : written.blocks)
        for (const mediawriter::WrittenPicture& picture : block.pictures)
            patchLe32(recording.image, uint64_t(picture.sector) * kSectorBytes + shift + kRecordingKeyOffset,
                      written.recordingKey ^ 0x00FF00FFu);
}

// The AVI and the JPEG files of the claiming range hold the recording's
// pictures as a clean export of its own range does; the export ends with
// text 5.
void expectOnlyTheRecording(const ScratchDir& scratch, const std::function<exporting::ExportJob(ExportKind,
                                                                                                  const std::string&)>& jobOf,
                            int32_t claimedBlock) {
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        std::filesystem::create_directories(scratch.file("clean"));
        exporting::ExportJob clean = jobOf(kind, scratch.file("clean"));
        clean.size720 = false;
        ASSERT_EQ(runJob(clean)->result, exporting::kExportComplete);
    }
    TraceLines trace;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        std::filesystem::create_directories(scratch.file("claimed"));
        EXPECT_EQ(runJob(claimingJob(jobOf(kind, scratch.file("claimed")), claimedBlock))->result,
                  exporting::kBlocksLost);
    }
    EXPECT_NE(trace.text.find("before the range does"), std::string::npos) << trace.text;
    EXPECT_EQ(framePositions(scratch.file("claimed/clip.avi")), framePositions(scratch.file("clean/clip.avi")));
    EXPECT_TRUE(decodesCleanly(scratch.file("claimed/clip.avi")));
    EXPECT_EQ(filesIn(scratch.file("claimed/clip")), filesIn(scratch.file("clean/clip")));
    expectJpegFiles(scratch.file("claimed/clip"), "the recording's own pictures");
}

TEST(RecordingExtent, ADiskRowClaimingTwoTerabytesGivesOnlyItsRecording) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, twoFieldBlocks());
    writeAnotherRecordingBehind(recording);
    expectOnlyTheRecording(
        scratch, [&](ExportKind kind, const std::string& folder) { return diskJob(recording, kind, folder, "clip"); },
        kTwoTerabyteBlocks);

    // The raw copy holds the recording's two blocks and no other.
    std::filesystem::create_directories(scratch.file("raw"));
    EXPECT_EQ(runJob(claimingJob(diskJob(recording, ExportKind::Raw, scratch.file("raw"), "raw"), kTwoTerabyteBlocks))
                  ->result,
              exporting::kRawBlockUnreadable);
    const uint64_t from = uint64_t(recording.written.firstSector()) * kSectorBytes;
    EXPECT_TRUE(readImage(scratch.file("raw/raw.VOD"), 0, size_t(2 * kBlockBytes)) ==
                readImage(recording.image, from, size_t(2 * kBlockBytes)));
    EXPECT_EQ(std::filesystem::file_size(scratch.file("raw/raw.VOD")), 2 * kBlockBytes);
}

// A recording file grown to 4 TB of zeros behind its blocks, and one that is
// all zeros: the blocks that hold nothing end the walk after a few reads.
TEST(RecordingExtent, AFileOfFourTerabytesEndsWithItsBlocks) {
    ScratchDir scratch;
    const FileRecording recording = writeFileRecording(scratch, twoFieldBlocks());
    constexpr uint64_t kFileBytes = 4ull << 40;
    const int32_t lastBlock = int32_t(kFileBytes / kBlockBytes) - 1;
    const auto jobOf = [&](ExportKind kind, const std::string& folder) {
        return fileJob(recording, kind, folder, "clip");
    };
    std::filesystem::resize_file(recording.path, kFileBytes);
    expectOnlyTheRecording(scratch, jobOf, lastBlock);

    const std::string zeros = scratch.file("zeros.VOD");
    std::ofstream(zeros).close();
    std::filesystem::resize_file(zeros, kFileBytes);
    std::filesystem::create_directories(scratch.file("zeros"));
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        exporting::ExportJob job = claimingJob(jobOf(kind, scratch.file("zeros")), lastBlock);
        job.request.FileEntry->FilePath = zeros;
        job.range.StartAddress = 0;
        EXPECT_EQ(runJob(job)->result, exporting::kNoPictureExported);
    }
    EXPECT_TRUE(filesIn(scratch.file("zeros")).empty());
}

}  // namespace
