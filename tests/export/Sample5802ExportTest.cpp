// The sample media's 5802 disk exported as an operator would: each of its
// recordings, whole and camera 1, as an AVI that ffprobe and ffmpeg accept
// and as JPEG files djpeg reads; and its list when the chain is damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "storage/families/Disk5802Family.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/SampleExportSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

using exporting::ExportKind;
using namespace exporttest;

std::vector<TEntryRow5802> rowsOf5802Disk() {
    return sampletest::entryRows<TEntryRow5802>(
        [](TNoxTool& nox, std::span<uint8_t> table, uint32_t& count) { return storage::Load5802List(nox, 0, table, count); });
}

// The whole recording, as the dialog opens on it: the start at position 0
// with the recording's first header kept.
exporting::ExportJob wholeRow(const std::string& image, const TEntryRow5802& row, ExportKind kind,
                              const std::string& folder) {
    exporting::ExportJob job = sampletest::operatorJob(kind, folder);
    job.request.Entry5802 = row;
    job.family = &storage::kDisk5802Family;
    job.range.StartPosition = 0;
    job.range.EndPosition = int32_t(row.LastPosition - row.FirstPosition);
    const std::vector<uint8_t> first =
        workertest::readImage(image, uint64_t(row.FirstSector) * 512, job.range.StartStreamHeader.size());
    std::copy(first.begin(), first.end(), job.range.StartStreamHeader.begin());
    job.SelChannel = 1;
    return job;
}

TEST(Sample5802Disk, EveryRecordingExportsAsAviAndJpegFiles) {
    const ScratchDir media;
    const std::string image = media.file("disk5802.img");
    mkdisk::writeSample5802Disk(image);
    const DriveList drives(image);
    const std::vector<TEntryRow5802> rows = rowsOf5802Disk();
    ASSERT_EQ(rows.size(), 2u);
    const ScratchDir out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string what = "recording " + std::to_string(i);
        const std::string folder = out.file(std::to_string(i));
        std::filesystem::create_directories(folder);
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
            ASSERT_EQ(workertest::runJob(wholeRow(image, rows[i], kind, folder))->result, exporting::kExportComplete)
                << what;

        const std::string avi = folder + "/out.avi";
        const size_t pictures = framePositions(avi).size();
        EXPECT_EQ(pictures, rows[i].LastPosition - rows[i].FirstPosition + 1) << what;
        expectPlayableAvi(avi, what);

        EXPECT_EQ(workertest::filesIn(folder + "/out").size(), pictures) << what;
        expectJpegFiles(folder + "/out", what);
    }
}

// The first recording with its second stream header's sector refused by the
// drive: every other header's picture is exported at its own place, the
// lost one's frames and file number stay empty, and neither export says it
// is complete.
TEST(Sample5802Disk, AnExportPastAnUnreadableHeaderKeepsTheRestAndEndsWithText5) {
    const ScratchDir media;
    const std::string image = media.file("disk5802.img");
    mkdisk::writeSample5802Disk(image);
    const DriveList drives(image);
    const TEntryRow5802 row = rowsOf5802Disk().at(0);
    const uint32_t headers = row.LastPosition - row.FirstPosition + 1;
    // The second header is the one the first names.
    const uint32_t second =
        records::le32(workertest::readImage(image, uint64_t(row.FirstSector) * 512 + 168, 4).data());
    workertest::WatchedDrives refusing(workertest::refusingSectors(second, 1));
    workertest::RunOptions options;
    options.services.drives = &refusing;
    const ScratchDir out;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(workertest::runJob(wholeRow(image, row, kind, out.path()), options)->result, exporting::kBlocksLost);

    std::vector<int64_t> positions;
    std::vector<std::string> names;
    for (uint32_t h = 0; h < headers; ++h) {
        if (h == 1) continue;
        positions.push_back(int64_t(h + 1) * 13);
        names.push_back(numberedName(h));
    }
    const std::string avi = out.file("out.avi");
    EXPECT_EQ(framePositions(avi), positions);
    expectPlayableAvi(avi, "past the lost header");
    EXPECT_EQ(workertest::filesIn(out.file("out")), names);
    expectJpegFiles(out.file("out"), "past the lost header");
}

// The sectors of the row's stream headers along its chain, as the clean disk links them.
std::vector<uint32_t> headerSectors(const std::string& image, const TEntryRow5802& row) {
    std::vector<uint32_t> sectors{row.FirstSector};
    while (sectors.size() < row.PositionCount)
        sectors.push_back(records::le32(workertest::readImage(image, uint64_t(sectors.back()) * 512 + 168, 4).data()));
    return sectors;
}

// Of each row: its first and last header's sector and position number, and its end time.
std::vector<std::array<uint32_t, 5>> listed(const std::vector<TEntryRow5802>& rows) {
    std::vector<std::array<uint32_t, 5>> out;
    for (const TEntryRow5802& row : rows)
        out.push_back({row.FirstSector, row.LastSector, row.FirstPosition, row.LastPosition, row.EndTime.secondHalf()});
    return out;
}

// The sample disk damaged as imagers and failing drives leave it: a broken
// or looping link, or a header's sector zero-filled. Every intact header is
// still in a row, and the rows are those of the clean disk: the second
// recording, whose twelve headers are all intact, is always listed.
TEST(Sample5802Disk, EveryIntactHeaderIsListedWhereverTheChainBreaks) {
    struct Case {
        const char* name;
        size_t header;  // of the first recording
        uint64_t offset;
        std::vector<uint8_t> bytes;  // none: the header's link names `linkTo`'s sector
        size_t linkTo = 0;
    };
    const Case cases[] = {
        {.name = "the fourth header's link zeroed", .header = 3, .offset = 168, .bytes = {0, 0, 0, 0}},
        {.name = "the fourth header's link past the drive",
         .header = 3,
         .offset = 168,
         .bytes = {0xF0, 0xFF, 0xFF, 0xFF}},
        {.name = "the last header's link zeroed", .header = 11, .offset = 168, .bytes = {0, 0, 0, 0}},
        {.name = "the seventh header's link back to the third", .header = 6, .offset = 168, .bytes = {}, .linkTo = 2},
        {.name = "the fifth header zero-filled", .header = 4, .offset = 0, .bytes = std::vector<uint8_t>(512, 0)},
    };
    const ScratchDir media;
    const std::string image = media.file("disk5802.img");
    mkdisk::writeSample5802Disk(image);
    const DriveList drives(image);
    const std::vector<TEntryRow5802> clean = rowsOf5802Disk();
    ASSERT_EQ(clean.size(), 2u);
    const std::vector<uint32_t> headers = headerSectors(image, clean[0]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t at = uint64_t(headers[c.header]) * 512 + c.offset;
        std::vector<uint8_t> bytes = c.bytes;
        if (bytes.empty()) {
            bytes.resize(4);
            records::putLe32(bytes.data(), headers[c.linkTo]);
        }
        const std::vector<uint8_t> kept = workertest::readImage(image, at, bytes.size());
        workertest::patchImage(image, at, bytes);
        const std::vector<TEntryRow5802> rows = rowsOf5802Disk();
        workertest::patchImage(image, at, kept);
        EXPECT_EQ(listed(rows), listed(clean));
    }
}

}  // namespace
