// The sample media that scripts/run shows, exported as an operator would:
// the first blocks of every recording of the disk, JPEG and MPEG-4 alike, as an AVI that ffprobe
// and ffmpeg accept and as JPEG files djpeg reads, one recording's blocks raw, and the recording
// files of JPEG pictures in File Mode; and every recording with sound judged
// by its own times: its AVI, from the disk and from a recording file alike,
// lasts as long as its pictures and its sound as long as its video.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tests/common/SharedSampleMedia.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/SampleExportSupport.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;
using records::kBlockSectors;

// The blocks of each recording the exports judge: few, so that every
// recording is judged and the whole disk is not exported. A recording's
// first block holds enough pictures for ffmpeg and djpeg to judge what it
// becomes; its length is judged over two, so that its sound goes across a
// block's end.
constexpr uint32_t kDecodedBlocks = 1;
constexpr uint32_t kTimedBlocks = 2;

class SampleMedia : public testing::Test {
protected:
    static std::string image() { return sampletest::sharedSample("disk0.img"); }
    static std::string vodFolder() { return sampletest::sharedSample("vod"); }

    // The record format of the row's first block header, which the export
    // dialog takes from the row selection when it opens.
    static int32_t recordFormatOf(const TEntryRow& row) {
        TNoxTool nox;
        std::vector<uint8_t> header(records::kBlockHeaderBytes);
        TRecordingFacts facts;
        if (!nox.DetectDisk(0) || !nox.ReadBlockHeader(header, 0, row.FirstSector, facts)) return -1;
        return facts.RecordFormat;
    }

    static std::vector<TEntryRow> diskRows() {
        return sampletest::entryRows<TEntryRow>([](TNoxTool& nox, std::span<uint8_t> table, uint32_t& count) {
            return storage::LoadEntryTable(nox, 0, table, count);
        });
    }

    // The whole recording, as the dialog's range would cover it.
    static exporting::ExportJob wholeRow(const TEntryRow& row, ExportKind kind, const std::string& folder) {
        return firstBlocksOf(row, blocksOf(row), kind, folder);
    }

    // The recording's first blocks, up to its last picture: a range the
    // operator could choose, and the blocks after it still on the disk.
    static exporting::ExportJob firstBlocksOf(const TEntryRow& row, uint32_t blocks, ExportKind kind,
                                              const std::string& folder) {
        exporting::ExportJob job = sampletest::operatorJob(kind, folder);
        job.request.Entry = row;
        job.range.EndBlock = int32_t(blocks) - 1;
        job.range.EndPicture = int32_t(records::kMaxBlockItems) - 1;
        job.range.StartAddress = row.FirstSector;
        job.range.EndAddress = std::min(row.LastSector, row.FirstSector + blocks * kBlockSectors - 1);
        job.overlay.GpsState = 1;
        return job;
    }

    static uint32_t blocksOf(const TEntryRow& row) { return (row.LastSector - row.FirstSector) / kBlockSectors + 1; }
};

TEST_F(SampleMedia, EveryDiskRecordingExportsAsAviAndJpegFiles) {
    const DriveList drives(image());
    const std::vector<TEntryRow> rows = diskRows();
    ASSERT_EQ(rows.size(), 11u);
    const ScratchDir out;
    size_t mpeg4Rows = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string what = "recording " + std::to_string(i);
        const std::string folder = out.file(std::to_string(i));
        std::filesystem::create_directories(folder);
        const int32_t recordFormat = recordFormatOf(rows[i]);
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
            exporting::ExportJob job =
                firstBlocksOf(rows[i], std::min(blocksOf(rows[i]), kDecodedBlocks), kind, folder);
            job.RecordFormat = recordFormat;
            ASSERT_EQ(runJob(job)->result, exporting::kExportComplete) << what;
        }
        expectPlayableAvi(folder + "/out.avi", what);
        expectJpegFiles(folder + "/out", what);
        if (recordFormat != records::kMpeg4RecordFormat) continue;
        ++mpeg4Rows;
        // The groups' sound, at the player's 7300 samples a second.
        const auto streams = probeStreams(folder + "/out.avi");
        ASSERT_EQ(streams.size(), 2u) << what;
        EXPECT_EQ(streams[1].codecName, "pcm_mulaw") << what;
        EXPECT_EQ(streams[1].sampleRate, 7300) << what;
    }
    EXPECT_EQ(mpeg4Rows, 1u);
}

// How long an AVI of a recording lasts, judged against the recording's own
// times: its video as long as the recording's pictures span, within one
// picture's time; its sound as long as its video, within one picture's
// share of a block's sound and the whole sectors each block stores its
// sound in.
void expectLastsAsItsPictures(const std::string& avi, const sampletest::RecordedBlocks& recorded, uint32_t blocks,
                              const std::string& what) {
    const std::optional<sampletest::RecordingPace> pace = sampletest::paceOf(recorded);
    ASSERT_TRUE(pace) << what << ": its times change second fewer than twice";
    const AviDurations durations = aviDurations(avi);
    const auto streams = probeStreams(avi);
    ASSERT_EQ(streams.size(), 2u) << what;
    const double sectorSeconds = 512.0 / streams[1].sampleRate;
    EXPECT_NEAR(durations.video, pace->span, pace->pictureSeconds) << what;
    EXPECT_NEAR(durations.sound, durations.video, pace->pictureSeconds + blocks * sectorSeconds) << what;
}

uint32_t fileBlocks(const std::string& path) {
    return uint32_t(std::filesystem::file_size(path) / (kBlockSectors * 512));
}

// The blocks of a disk recording as a recording file holds them.
void copyBlocks(const std::string& image, const TEntryRow& row, uint32_t blocks, const std::string& file) {
    const std::vector<uint8_t> bytes =
        readImage(image, uint64_t(row.FirstSector) * 512, size_t(blocks) * kBlockSectors * 512);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The file's first blocks, its last picture included when they are all it holds.
exporting::ExportJob fileModeJob(const std::string& file, uint32_t blocks, int32_t recordFormat,
                                 const std::string& folder) {
    exporting::ExportJob job = sampletest::operatorJob(ExportKind::Avi, folder);
    TVodFileRow row;
    row.FilePath = file;
    row.FileName = std::filesystem::path(file).filename().string();
    job.request.FileEntry = row;
    job.family = &storage::kRecordingFileFamily;
    job.RecordFormat = recordFormat;
    job.range.EndBlock = int32_t(blocks) - 1;
    job.range.EndPicture = int32_t(records::kMaxBlockItems) - 1;
    job.range.EndAddress = UINT32_MAX;
    job.size720 = false;  // the size does not change how long the file lasts
    return job;
}

TEST_F(SampleMedia, EveryRecordingWithSoundLastsAsItsPicturesFromTheDiskAndFromAFile) {
    const DriveList drives(image());
    const ScratchDir out;
    size_t judged = 0;
    for (const TEntryRow& row : diskRows()) {
        const uint32_t blocks = std::min(blocksOf(row), kTimedBlocks);
        const sampletest::RecordedBlocks recorded = sampletest::readRecordedBlocks(image(), row.FirstSector, blocks);
        if (!recorded.sound) continue;
        const std::string what = "recording at sector " + std::to_string(row.FirstSector);
        const std::string folder = out.file(std::to_string(judged++));
        std::filesystem::create_directories(folder + "/disk");
        std::filesystem::create_directories(folder + "/file");
        const int32_t recordFormat = recordFormatOf(row);
        exporting::ExportJob disk = firstBlocksOf(row, blocks, ExportKind::Avi, folder + "/disk");
        disk.RecordFormat = recordFormat;
        disk.size720 = false;  // the size does not change how long the file lasts
        ASSERT_EQ(runJob(disk)->result, exporting::kExportComplete) << what;
        const std::string file = folder + "/blocks.VOD";
        copyBlocks(image(), row, blocks, file);
        ASSERT_EQ(runJob(fileModeJob(file, blocks, recordFormat, folder + "/file"))->result, exporting::kExportComplete)
            << what;

        const std::string fromDisk = folder + "/disk/out.avi";
        const std::string fromFile = folder + "/file/out.avi";
        expectLastsAsItsPictures(fromDisk, recorded, blocks, what + " from the disk");
        expectLastsAsItsPictures(fromFile, recorded, blocks, what + " from a file");
        const auto diskStreams = probeStreams(fromDisk);
        const auto fileStreams = probeStreams(fromFile);
        ASSERT_EQ(diskStreams.size(), 2u) << what;
        ASSERT_EQ(fileStreams.size(), 2u) << what;
        EXPECT_EQ(diskStreams[1].sampleRate, fileStreams[1].sampleRate) << what;
        EXPECT_EQ(aviSound(fromDisk), aviSound(fromFile)) << what;
    }
    EXPECT_EQ(judged, 8u);

    for (const char* name : {"20060307_140000.VOD", "20060307_151500.VOD"}) {
        const std::string path = vodFolder() + "/" + name;
        const std::string folder = out.file(name);
        std::filesystem::create_directories(folder);
        const uint32_t blocks = std::min(fileBlocks(path), kTimedBlocks);
        ASSERT_EQ(runJob(fileModeJob(path, blocks, 0, folder))->result, exporting::kExportComplete) << name;
        expectLastsAsItsPictures(folder + "/out.avi", sampletest::readRecordedBlocks(path, 0, blocks), blocks, name);
    }
}

TEST_F(SampleMedia, ARecordingsBlocksExportRaw) {
    const DriveList drives(image());
    const std::vector<TEntryRow> rows = diskRows();
    ASSERT_FALSE(rows.empty());
    const ScratchDir out;
    const TEntryRow& row = rows.front();
    ASSERT_EQ(runJob(wholeRow(row, ExportKind::Raw, out.path()))->result, exporting::kExportComplete);
    const std::string part = out.file("out.VOD");
    const uint64_t bytes = uint64_t((row.LastSector - row.FirstSector) / kBlockSectors + 1) * kBlockSectors * 512;
    EXPECT_EQ(runTool("cmp -n " + std::to_string(bytes) + " -i " + std::to_string(uint64_t(row.FirstSector) * 512) +
                      ":0 " + quoted(image()) + " " + quoted(part))
                  .exitCode,
              0);
    EXPECT_EQ(std::filesystem::file_size(part), bytes);
}

TEST_F(SampleMedia, TheJpegRecordingFilesExportInFileMode) {
    const ScratchDir out;
    for (const char* name : {"20060307_140000.VOD", "20060307_151500.VOD"}) {
        const std::string path = vodFolder() + "/" + name;
        exporting::ExportJob job;
        TVodFileRow row;
        row.FilePath = path;
        row.FileName = name;
        job.request.FileEntry = row;
        job.family = &storage::kRecordingFileFamily;
        job.range.EndBlock = int32_t(std::min(fileBlocks(path), kDecodedBlocks)) - 1;
        job.range.EndPicture = int32_t(records::kMaxBlockItems) - 1;
        job.range.EndAddress = UINT32_MAX;
        job.OsdOn = 1;
        job.path = out.file(name);
        job.prefix = "out";
        std::filesystem::create_directories(job.path);
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
            job.kind = kind;
            ASSERT_EQ(runJob(job)->result, exporting::kExportComplete) << name;
        }
        expectPlayableAvi(job.path + "/out.avi", name);
        expectJpegFiles(job.path + "/out", name);
    }
}

}  // namespace
