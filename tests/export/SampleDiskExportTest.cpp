// The sample media that scripts/run shows, exported as an operator would:
// every recording of the disk, JPEG and MPEG-4 alike, as an AVI that ffprobe
// and ffmpeg accept and as JPEG files djpeg reads, one recording's blocks raw, and the recording
// files of JPEG pictures in File Mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/SampleExportSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;
using records::kBlockSectors;

class SampleMedia : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new ScratchDir;
        mkdisk::writeSampleMedia(scratch_->path());
    }
    static void TearDownTestSuite() {
        delete scratch_;
        scratch_ = nullptr;
    }

    static std::string image() { return scratch_->file("disk0.img"); }
    static std::string vodFolder() { return scratch_->file("vod"); }

    // What NoxTool holds from the row's first block header when Save is pressed.
    static int32_t recordFormatOf(const TEntryRow& row) {
        TNoxTool nox;
        std::vector<uint8_t> header(records::kBlockHeaderBytes);
        if (!nox.DetectDisk(0) || !nox.ReadBlockHeader(header, 0, row.FirstSector)) return -1;
        return TBlockHeader::read(header)->RecordFormat;
    }

    static std::vector<TEntryRow> diskRows() {
        return sampletest::entryRows<TEntryRow>([](TNoxTool& nox, std::span<uint8_t> table, uint32_t& count) {
            return nox.LoadEntryTable(0, table, count);
        });
    }

    // The whole recording, as the dialog's range would cover it.
    static exporting::ExportJob wholeRow(const TEntryRow& row, ExportKind kind, const std::string& folder) {
        exporting::ExportJob job = sampletest::operatorJob(kind, folder);
        job.request.Entry = row;
        job.range.EndBlock = int32_t((row.LastSector - row.FirstSector) / kBlockSectors);
        job.range.StartAddress = row.FirstSector;
        job.range.EndAddress = row.LastSector;
        job.overlay.GpsState = 1;
        return job;
    }

    static ScratchDir* scratch_;
};

ScratchDir* SampleMedia::scratch_ = nullptr;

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
            exporting::ExportJob job = wholeRow(rows[i], kind, folder);
            job.RecordFormat = recordFormat;
            ASSERT_EQ(runJob(job)->result, exporting::kExportComplete) << what;
        }
        expectPlayableAvi(folder + "/out.avi", what);
        expectJpegFiles(folder + "/out", what);
        if (recordFormat != records::kMpeg4RecordFormat) continue;
        ++mpeg4Rows;
        // The groups' sound, 8000 samples a second.
        const auto streams = probeStreams(folder + "/out.avi");
        ASSERT_EQ(streams.size(), 2u) << what;
        EXPECT_EQ(streams[1].codecName, "pcm_mulaw") << what;
        EXPECT_EQ(streams[1].sampleRate, 8000) << what;
    }
    EXPECT_EQ(mpeg4Rows, 1u);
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
        job.fileMode = true;
        job.range.EndBlock = int32_t(std::filesystem::file_size(path) / (kBlockSectors * 512)) - 1;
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
