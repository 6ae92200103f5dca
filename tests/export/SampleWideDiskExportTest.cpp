// The sample media's wide disk exported as an operator would: a camera of
// its recording, chosen as the dialog's range covers it, as an AVI that
// ffprobe and ffmpeg accept and as JPEG files djpeg reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/WideTestSupport.h"
#include "tests/storage/DjpegJudge.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

using exporting::ExportKind;
using namespace exporttest;

std::vector<TEntryRowWide> wideRows() {
    TNoxTool nox;
    std::vector<uint8_t> table(size_t(TNoxTool::kEntryTableRows) * TEntryRowWide::kBytes);
    uint32_t count = 0;
    if (!nox.DetectDisk(0) || !nox.LoadWideEntryTable(0, table, count)) return {};
    std::vector<TEntryRowWide> rows;
    for (uint32_t i = 0; i < count; ++i)
        rows.push_back(
            *TEntryRowWide::read(std::span<const uint8_t>(table).subspan(size_t(i) * TEntryRowWide::kBytes)));
    return rows;
}

// The whole recording, from its first item, as the dialog's range would cover it.
exporting::ExportJob wholeRow(const TEntryRowWide& row, ExportKind kind, int32_t camera, const std::string& folder) {
    exporting::ExportJob job;
    job.kind = kind;
    job.request.Disk = 0;
    job.request.WideEntry = row;
    job.wideDiskFlag = 1;
    job.SelChannel = camera;
    job.range.EndBlock = int32_t((row.LastSector - row.FirstSector) / records::kBlockSectors);
    job.range.StartAddress = row.FirstSector;
    job.range.EndAddress = row.LastSector;
    job.OsdOn = 1;
    job.size720 = true;
    job.quality = 3;
    job.path = folder;
    job.prefix = "out";
    return job;
}

TEST(SampleWideDisk, ItsCamerasExportAsAviAndJpegFiles) {
    const ScratchDir media;
    mkdisk::writeSampleMedia(media.path());
    const DriveList drives(media.file("diskwide.img"));
    const std::vector<TEntryRowWide> rows = wideRows();
    ASSERT_EQ(rows.size(), 1u);
    const ScratchDir out;
    for (const int32_t camera : {1, 8}) {
        const std::string what = "camera " + std::to_string(camera);
        const std::string folder = out.file(std::to_string(camera));
        std::filesystem::create_directories(folder);
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
            ASSERT_EQ(workertest::runJob(wholeRow(rows[0], kind, camera, folder))->result, exporting::kExportComplete)
                << what;

        const std::string avi = folder + "/out.avi";
        const auto streams = probeStreams(avi);
        ASSERT_FALSE(streams.empty()) << what;
        EXPECT_EQ(streams[0].codecName, "msvideo1") << what;
        for (size_t s = 1; s < streams.size(); ++s) EXPECT_EQ(streams[s].codecName, "pcm_mulaw") << what;
        const ToolRun decode = runTool("ffmpeg -v error -xerror -i " + quoted(avi) + " -f null -");
        EXPECT_EQ(decode.exitCode, 0) << what;
        EXPECT_EQ(decode.err, "") << what;
        EXPECT_FALSE(probePackets(avi, "v").empty()) << what;

        const auto names = workertest::filesIn(folder + "/out");
        EXPECT_FALSE(names.empty()) << what;
        const ScratchDir judge;
        for (const std::string& name : names)
            EXPECT_TRUE(decodeWithDjpeg(readWholeFile(folder + "/out/" + name), judge).clean) << what << " " << name;
    }
}

}  // namespace
