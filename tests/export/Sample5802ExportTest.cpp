// The sample media's 5802 disk exported as an operator would: each of its
// recordings, whole and camera 1, as an AVI that ffprobe and ffmpeg accept
// and as JPEG files djpeg reads; its list when the chain is damaged; and
// its exports when the image is cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "storage/families/Disk5802Family.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/export/Disk5802TestSupport.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/SampleExportSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

using exporting::ExportKind;
using namespace exporttest;

// Of a stream header: the sector its items count from, and item 1, the
// first picture (camera 1's on the sample disk), whose offset is its bytes 2 and 3.
constexpr size_t kBaseSectorOffset = 184;
constexpr size_t kFirstPictureItemOffset = 6;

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

// ---------------------------------------------------------------------------------------------
// The sample disk's image cut short, as an acquisition that stopped early
// leaves it. Cut inside the second recording's second stream header, or
// right after that header's pictures, the list shows the recording ending
// with the last header it can read, whose link names a sector past the
// image's end: the recording goes on where nothing can be read, so both
// exports of the row end with text 5, the trace saying so, with every
// picture read at its place. A link to zeros inside the image is no such
// sign: the first recording, whose last header names the second's first
// sector, exports complete when the image holds zeros from there on.

struct CutCase {
    const char* name;
    size_t recording;      // the row exported, of the clean disk's two
    size_t cutHeader;      // of that recording, where the image is cut
    uint32_t cutBytes;     // into the header's sector
    bool zerosAfterCut;    // the image keeps its size, zeros from the cut on
    size_t keptHeaders;    // the headers the row lists, each with its camera 1 picture
    int32_t result;
    friend void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }
};

const CutCase kCutCases[] = {
    {.name = "inside_a_stream_header",
     .recording = 1,
     .cutHeader = 1,
     .cutBytes = 256,
     .zerosAfterCut = false,
     .keptHeaders = 1,
     .result = exporting::kBlocksLost},
    {.name = "right_after_a_stream_headers_pictures",
     .recording = 1,
     .cutHeader = 2,
     .cutBytes = 0,
     .zerosAfterCut = false,
     .keptHeaders = 2,
     .result = exporting::kBlocksLost},
    {.name = "zeros_inside_the_image_after_a_whole_recording",
     .recording = 0,
     .cutHeader = 12,
     .cutBytes = 0,
     .zerosAfterCut = true,
     .keptHeaders = 12,
     .result = exporting::kExportComplete},
};

class Sample5802Cut : public testing::TestWithParam<CutCase> {
protected:
    static void SetUpTestSuite() {
        media_ = new ScratchDir;
        mkdisk::writeSample5802Disk(media_->file("disk5802.img"));
    }
    static void TearDownTestSuite() {
        delete media_;
        media_ = nullptr;
    }

    // A copy of the sample disk in the folder, as sparse as the sample.
    static std::string copyInto(const ScratchDir& folder) {
        const std::string copy = folder.file("disk5802.img");
        EXPECT_EQ(runTool("cp --sparse=always " + quoted(media_->file("disk5802.img")) + " " + quoted(copy)).exitCode, 0);
        return copy;
    }

    static ScratchDir* media_;
};

ScratchDir* Sample5802Cut::media_ = nullptr;

TEST_P(Sample5802Cut, EndsWithText5WhereTheStreamGoesOnPastTheEnd) {
    const CutCase& c = GetParam();
    const ScratchDir media;
    const std::string image = copyInto(media);
    const DriveList drives(image);
    const std::vector<TEntryRow5802> clean = rowsOf5802Disk();
    ASSERT_EQ(clean.size(), 2u);
    // The header after a recording's last is the next recording's first.
    std::vector<uint32_t> headers = headerSectors(image, clean[c.recording]);
    if (c.recording + 1 < clean.size()) headers.push_back(clean[c.recording + 1].FirstSector);
    const uint64_t size = std::filesystem::file_size(image);
    std::filesystem::resize_file(image, uint64_t(headers.at(c.cutHeader)) * 512 + c.cutBytes);
    if (c.zerosAfterCut) std::filesystem::resize_file(image, size);

    const std::vector<TEntryRow5802> rows = rowsOf5802Disk();
    ASSERT_GT(rows.size(), c.recording);
    const TEntryRow5802& row = rows[c.recording];
    ASSERT_EQ(row.LastPosition - row.FirstPosition + 1, c.keptHeaders);
    const ScratchDir out;
    TraceLines trace;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(workertest::runJob(wholeRow(image, row, kind, out.path()))->result, c.result) << int(kind);
    EXPECT_EQ(trace.text.find("past the end of the disk") != std::string::npos, c.result == exporting::kBlocksLost)
        << trace.text;

    // Header h's camera 1 picture is frame 13 (h + 1) and file h, as the recording holds it.
    std::vector<int64_t> frames;
    for (size_t h = 0; h < c.keptHeaders; ++h) {
        frames.push_back(int64_t(h + 1) * 13);
        const std::vector<uint8_t> file = readWholeFile(out.file("out/" + numberedName(h)));
        const std::vector<uint8_t> header = workertest::readImage(image, uint64_t(headers[h]) * 512, 512);
        const uint32_t picture = records::le32(header.data() + kBaseSectorOffset) +
                                 uint32_t(int16_t(records::le16(header.data() + kFirstPictureItemOffset)));
        EXPECT_TRUE(carriesHeaderOf(file, disk5802test::recordAt(image, picture))) << numberedName(h);
    }
    EXPECT_EQ(framePositions(out.file("out.avi")), frames);
    expectPlayableAvi(out.file("out.avi"), c.name);
    EXPECT_EQ(workertest::filesIn(out.file("out")), numberedNames(c.keptHeaders));
    expectJpegFiles(out.file("out"), c.name);
}

INSTANTIATE_TEST_SUITE_P(Sample5802Disk, Sample5802Cut, testing::ValuesIn(kCutCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
