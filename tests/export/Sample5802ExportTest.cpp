// The sample media's 5802 disk exported as an operator would: each of its
// recordings, whole and camera 1, as an AVI that ffprobe and ffmpeg accept
// and as JPEG files djpeg reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "storage/TNoxTool.h"
#include "tests/export/Disk5802TestSupport.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/storage/DjpegJudge.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

using exporting::ExportKind;
using namespace exporttest;

std::vector<TEntryRow5802> rowsOf5802Disk() {
    TNoxTool nox;
    std::vector<uint8_t> table(size_t(TNoxTool::kEntryTableRows) * TEntryRow5802::kBytes);
    uint32_t count = 0;
    if (!nox.DetectDisk(0) || !nox.Load5802List(0, table, count)) return {};
    std::vector<TEntryRow5802> rows;
    for (uint32_t i = 0; i < count; ++i)
        rows.push_back(
            *TEntryRow5802::read(std::span<const uint8_t>(table).subspan(size_t(i) * TEntryRow5802::kBytes)));
    return rows;
}

// The whole recording, as the dialog opens on it: the start at position 0
// with the recording's first header kept.
exporting::ExportJob wholeRow(const std::string& image, const TEntryRow5802& row, ExportKind kind,
                              const std::string& folder) {
    exporting::ExportJob job;
    job.kind = kind;
    job.request.Disk = 0;
    job.request.Entry5802 = row;
    job.disk5802Flag = 1;
    job.range.StartPosition = 0;
    job.range.EndPosition = int32_t(row.LastPosition - row.FirstPosition);
    const std::vector<uint8_t> first =
        workertest::readImage(image, uint64_t(row.FirstSector) * 512, job.range.StartStreamHeader.size());
    std::copy(first.begin(), first.end(), job.range.StartStreamHeader.begin());
    job.SelChannel = 1;
    job.OsdOn = 1;
    job.quality = 3;
    job.path = folder;
    job.prefix = "out";
    return job;
}

TEST(Sample5802Disk, EveryRecordingExportsAsAviAndJpegFiles) {
    const ScratchDir media;
    mkdisk::writeSampleMedia(media.path());
    const std::string image = media.file("disk5802.img");
    const DriveList drives(image);
    const std::vector<TEntryRow5802> rows = rowsOf5802Disk();
    ASSERT_EQ(rows.size(), 2u);
    const ScratchDir out;
    const ScratchDir judge;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string what = "recording " + std::to_string(i);
        const std::string folder = out.file(std::to_string(i));
        std::filesystem::create_directories(folder);
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
            ASSERT_EQ(workertest::runJob(wholeRow(image, rows[i], kind, folder))->result, exporting::kExportComplete)
                << what;

        const std::string avi = folder + "/out.avi";
        const std::vector<ProbedPacket> frames = probePackets(avi, "v");
        const size_t pictures = size_t(std::count_if(frames.begin(), frames.end(), [](auto& p) { return p.size > 0; }));
        EXPECT_EQ(pictures, rows[i].LastPosition - rows[i].FirstPosition + 1) << what;
        const ToolRun decode = runTool("ffmpeg -v error -xerror -i " + quoted(avi) + " -f null -");
        EXPECT_EQ(decode.exitCode, 0) << what;
        EXPECT_EQ(decode.err, "") << what;

        const std::vector<std::string> names = workertest::filesIn(folder + "/out");
        EXPECT_EQ(names.size(), pictures) << what;
        for (const std::string& name : names)
            EXPECT_TRUE(decodeWithDjpeg(readWholeFile(folder + "/out/" + name), judge).clean) << what << " " << name;
    }
}

}  // namespace
