// JPEG-sequence exports of 5802 recordings: which stream header and which of
// its pictures each numbered file comes from, the picture each size code is
// recomposed to, the time drawn when the overlay is on, the file's layout
// (the recorder's header, the new picture, the check bytes) judged by djpeg,
// and the folder before and after the export.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "export/stages/PictureTimeStamp.h"
#include "tests/export/Disk5802TestSupport.h"
#include "tests/export/ExportJudges.h"

namespace {

using exporting::ExportKind;
using namespace disk5802test;
using namespace exporttest;
using workertest::patchImage;
using workertest::patchLe32;
using workertest::runJob;

// ---------------------------------------------------------------------------------------------
// Which header and which of its pictures each file comes from.

struct Source {
    // Counted from the range's first kept header, not from the recording's first header: the test
    // reads header firstHeader + header.
    size_t header;
    // One-based: the test reads pictureSectors[item - 1], so item 2 is the header's second
    // picture.
    size_t item;  // 1 to 31
};

// The defaults give camera 2 over positions 0 to 3 on an undamaged disk, ending complete; each
// case overrides only the fields it changes.
struct NumberingCase {
    const char* name;
    int32_t selChannel = 2;
    int32_t first = 0;
    int32_t last = 3;
    // Runs on the written image before the job is built, so the export reads the damaged bytes.
    std::function<void(const Disk5802Recording&)> damage = nullptr;
    // The header (counted in the range) whose sector the disk refuses.
    std::optional<size_t> refusedHeader = std::nullopt;
    // The headers are those the positions stand for: keptHeaderIndex(first) + n.
    std::vector<Source> sources;
    // The files' numbers, when a loss leaves a gap: 0 on otherwise.
    std::vector<size_t> numbers = {};
    // Checked only when sources is not empty; a case with no sources always expects
    // kNoPictureExported instead.
    int32_t result = exporting::kExportComplete;
    // Makes gtest print only the case name rather than dumping the struct's bytes.
    friend void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }
};

// Byte offset in the whole disk image of a byte inside item k of header h's sector: itemOffset of
// that sector plus byte.
uint64_t itemByte(const Disk5802Recording& r, size_t h, size_t k, size_t byte) {
    return itemOffset(r.written.headers[h].sector, k) + byte;
}

// In every case the sources list holds the expected files in name order. Where a header or picture
// is lost in mid range, numbers keeps that gap: refusing header 1 gives names 0, 2 and 3. When the
// range's last header is lost, no gap follows it, so numbers stays empty and the files are 0 to 2.
const NumberingCase kNumberingCases[] = {
    {.name = "a_start_at_0_begins_at_the_recordings_first_header", .sources = {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
    {.name = "a_start_past_0_begins_with_its_own_header", .first = 3, .last = 4, .sources = {{0, 2}, {1, 2}}},
    {.name = "start_and_end_equal_give_one_file", .first = 2, .last = 2, .sources = {{0, 2}}},
    {.name = "camera_0_writes_nothing", .selChannel = 0, .sources = {}},
    {.name = "a_header_without_the_camera_leaves_no_gap",
     .damage = [](const Disk5802Recording& r) { patchImage(r.image, itemByte(r, 1, 2, 0), {0}); },
     .sources = {{0, 2}, {2, 2}, {3, 2}}},
    {.name = "a_camera_listed_twice_gives_its_first_picture",
     .selChannel = 3,
     .damage = [](const Disk5802Recording& r) { patchImage(r.image, itemByte(r, 1, 2, 1), {2}); },
     .sources = {{0, 3}, {1, 2}, {2, 3}, {3, 3}}},
    // A picture whose sectors hold no picture record is lost: its number
    // stays unused, and the export ends with text 5.
    {.name = "a_picture_without_its_start_keeps_its_number_free",
     .damage =
         [](const Disk5802Recording& r) {
             // Zeroes the first two bytes of header 2's second picture sector (sector × 512), so
             // header 2 yields no file and number 2 stays free.
             patchImage(r.image, uint64_t(r.written.headers[2].pictureSectors[1]) * 512, {0, 0});
         },
     .sources = {{0, 2}, {1, 2}, {3, 2}},
     .numbers = {0, 1, 3},
     .result = exporting::kBlocksLost},
    // The headers after a broken link are found by their running numbers.
    {.name = "a_chain_looping_back_goes_on_by_running_number",
     .damage =
         [](const Disk5802Recording& r) { patchLe32(r.image, nextHeaderOffset(r, 1), r.written.headers[0].sector); },
     .sources = {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
    // A header lost: its number stays unused, the rest keep theirs, and the
    // export ends with text 5.
    {.name = "a_header_the_disk_refuses_leaves_a_gap_in_the_names",
     .refusedHeader = 1,
     .sources = {{0, 2}, {2, 2}, {3, 2}},
     .numbers = {0, 2, 3},
     .result = exporting::kBlocksLost},
    {.name = "a_header_whose_number_does_not_count_on_is_lost",
     .damage =
         [](const Disk5802Recording& r) {
             // Writes header 1's positionNumber into header 2's sector at offset 152, so header
             // 2's number repeats rather than counting on, and header 2 is dropped.
             patchLe32(r.image, uint64_t(r.written.headers[2].sector) * 512 + 152, r.written.headers[1].positionNumber);
         },
     .sources = {{0, 2}, {1, 2}, {3, 2}},
     .numbers = {0, 1, 3},
     .result = exporting::kBlocksLost},
    {.name = "the_ranges_last_header_lost",
     .refusedHeader = 3,
     .sources = {{0, 2}, {1, 2}, {2, 2}},
     .result = exporting::kBlocksLost},
};

// Plain parameterised fixture; each test builds its own scratch recording, so cases share no
// state.
class JpgNumbering5802 : public testing::TestWithParam<NumberingCase> {};

TEST_P(JpgNumbering5802, FilesComeFromTheRangesHeadersInTurn) {
    const NumberingCase& c = GetParam();
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(6, 4));
    // Damage must come before job5802, so the job is built from the patched image.
    if (c.damage) c.damage(recording);
    exporting::ExportJob job = job5802(recording, ExportKind::Jpg, scratch.path(), "pictures");
    job.SelChannel = c.selChannel;
    setPositions(job, recording, c.first, c.last);
    // Index of the header where position first begins; every Source and every refused header is
    // counted from here.
    const size_t firstHeader = keptHeaderIndex(recording, c.first);
    // Kept in an optional outside the if, so the drives outlive runJob while options points at
    // them.
    std::optional<workertest::WatchedDrives> drives;
    workertest::RunOptions options;
    if (c.refusedHeader) {
        // Refuses exactly one sector, the chosen header's own, so only that header's read fails.
        drives.emplace(workertest::refusingSectors(recording.written.headers[firstHeader + *c.refusedHeader].sector, 1));
        options.services.drives = &*drives;
    }
    const auto run = runJob(job, options);
    // An export that wrote no file is no success.
    ASSERT_EQ(run->result, c.sources.empty() ? exporting::kNoPictureExported : c.result);

    const std::string folder = scratch.file("pictures");
    std::vector<std::string> names;
    // File n is named by its position n unless numbers overrides it. For example, numbers {0, 1,
    // 3} gives the names for 0, 1 and 3.
    for (size_t n = 0; n < c.sources.size(); ++n) names.push_back(numberedName(c.numbers.empty() ? n : c.numbers[n]));
    // The whole listing must match, so an extra file, a missing file or a wrong number all fail
    // here.
    ASSERT_EQ(workertest::filesIn(folder), names);
    for (size_t n = 0; n < c.sources.size(); ++n) {
        const std::string& name = names[n];
        const std::vector<uint8_t> file = readWholeFile(folder + "/" + name);
        // at() rather than [] so that a wrong index in a case fails the test rather than reading
        // past the vector.
        const mediawriter::WrittenHeader5802& header = recording.written.headers.at(firstHeader + c.sources[n].header);
        const std::vector<uint8_t> record = recordAt(recording.image, header.pictureSectors.at(c.sources[n].item - 1));
        // Each file must carry the recorder's header of the very record it came from, which ties
        // file n to its source.
        EXPECT_TRUE(carriesHeaderOf(file, record)) << name;
        expectExportedJpeg(file, name);
    }
}

// Each case becomes its own test, named after the case's name field, so a failure report names the
// broken case directly.
INSTANTIATE_TEST_SUITE_P(SaveJpg5802, JpgNumbering5802, testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The picture each size code is recomposed to, against the record's picture
// composed by hand and, where the composition is more than that, against a
// plain scaling of the whole picture to the output's size.

struct CompositionCase {
    const char* name;
    uint16_t width;
    uint16_t height;
    QSize output;
    // None: the file is the record as recorded.
    std::function<QImage(const QImage& picture)> expected = nullptr;
    bool moreThanScaling = true;
    friend void PrintTo(const CompositionCase& c, std::ostream* out) { *out << c.name; }
};

// Fast (nearest) scaling to the doubled size, then the top keep lines. For example, 720×288
// becomes 720×576, and 544 lines are kept.
QImage linesDoubledTop(const QImage& picture, QSize doubled, int keep) {
    return picture.scaled(doubled, Qt::IgnoreAspectRatio, Qt::FastTransformation).copy(0, 0, doubled.width(), keep);
}

// Widened to 720 with black, lines doubled to 480 and the top 448 kept, then
// narrowed to 704.
QImage ntsc704(const QImage& picture) {
    // Widening 704 to 720 leaves the right 16 columns black; doubling 240 lines gives 480, of
    // which 448 are kept.
    QImage widened(720, 240, QImage::Format_RGB32);
    widened.fill(Qt::black);
    QPainter(&widened).drawImage(0, 0, picture.copy(0, 0, 704, 240));
    return linesDoubledTop(widened, {720, 480}, 448).scaled(704, 448, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// In the 704×224 case the picture is scaled to 688×448 and then copied 704 wide. QImage::copy
// fills the 16 columns past the image with zeros.
const CompositionCase kCompositionCases[] = {
    {.name = "pal_704_by_288_top_272_lines_to_720_by_544",
     .width = 704,
     .height = 288,
     .output = {720, 544},
     .expected = [](const QImage& p) { return p.copy(0, 0, 704, 272).scaled(720, 544); }},
    {.name = "pal_704_by_272_to_720_by_544",
     .width = 704,
     .height = 272,
     .output = {720, 544},
     .expected = [](const QImage& p) { return p.scaled(720, 544); },
     .moreThanScaling = false},
    {.name = "pal_720_by_288_lines_doubled_top_544",
     .width = 720,
     .height = 288,
     .output = {720, 544},
     .expected =
         [](const QImage& p) {
             return linesDoubledTop(p, {720, 576}, 544);
         }},
    {.name = "ntsc_704_by_240_widened_doubled_and_narrowed_to_704_by_448",
     .width = 704,
     .height = 240,
     .output = {704, 448},
     .expected = ntsc704},
    {.name = "ntsc_704_by_224_lines_doubled_to_704_by_448",
     .width = 704,
     .height = 224,
     .output = {704, 448},
     .expected = [](const QImage& p) { return p.scaled(688, 448).copy(0, 0, 704, 448); }},
    {.name = "ntsc_720_by_224_lines_stretched_to_480",
     .width = 720,
     .height = 224,
     .output = {720, 480},
     .expected = [](const QImage& p) { return p.scaled(720, 480); },
     .moreThanScaling = false},
    {.name = "cif_352_by_240_as_it_is",
     .width = 352,
     .height = 240,
     .output = {352, 240},
     .expected = [](const QImage& p) { return p; },
     .moreThanScaling = false},
    {.name = "ntsc_720_by_240_has_no_composition", .width = 720, .height = 240, .output = {720, 240}},
    {.name = "pal_720_by_272_has_no_composition", .width = 720, .height = 272, .output = {720, 272}},
};

class JpgComposition5802 : public testing::TestWithParam<CompositionCase> {};

// Exports one picture per size and checks, in order, the djpeg size, then either a byte-for-byte
// match or a PSNR match against the hand composition.
TEST_P(JpgComposition5802, EachSizeCodeHasItsPicture) {
    const CompositionCase& c = GetParam();
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(1, 1, c.width, c.height));
    const auto run = runJob(job5802(recording, ExportKind::Jpg, scratch.path(), "pictures"));
    ASSERT_EQ(run->result, exporting::kExportComplete);

    const std::vector<uint8_t> file = readWholeFile(scratch.file("pictures/000000.jpg"));
    const DjpegResult judged = expectExportedJpeg(file, c.name);
    EXPECT_EQ(QSize(judged.width, judged.height), c.output);
    const std::vector<uint8_t> record = recordAt(recording.image, recording.written.headers[0].pictureSectors[0]);
    // With no composition, every byte must equal the record except bytes 6 and 7, which are copied
    // over from the record before comparing.
    if (!c.expected) {
        std::vector<uint8_t> unchecked = file;
        unchecked[6] = record[6];
        unchecked[7] = record[7];
        EXPECT_EQ(unchecked, record);
        return;
    }
    const QImage picture = pictureOf(record);
    const std::vector<uint8_t> shown = bgrOf(decodedJpeg(file));
    const QImage expected = c.expected(picture);
    ASSERT_EQ(expected.size(), c.output);
    // PSNR against the hand composition must exceed 28 dB; the lossy JPEG rules out an exact pixel
    // match.
    const double right = psnr(shown, bgrOf(expected));
    EXPECT_GT(right, 28);
    // Where the composition crops, pads or doubles lines, it must also beat a plain stretch of the
    // whole picture by 3 dB. This shows the recomposition is not just a stretch to the output
    // size.
    if (c.moreThanScaling) {
        EXPECT_GT(right, psnr(shown, bgrOf(picture.scaled(c.output))) + 3);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveJpg5802, JpgComposition5802, testing::ValuesIn(kCompositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// With the overlay on, the recording time is drawn at the top left, day
// first for the PAL pictures and month first for the NTSC ones.

struct OverlayCase {
    // The order field is passed straight to pictureTimeText. Only the values 1 and 2 are used
    // here, so 3 - order swaps between them.
    const char* name;
    uint16_t height;
    int order;  // 1 month first, 2 day first
    friend void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.name; }
};

const OverlayCase kOverlayCases[] = {
    {.name = "pal_day_first", .height = 288, .order = 2},
    {.name = "ntsc_month_first", .height = 240, .order = 1},
};

class JpgOverlay5802 : public testing::TestWithParam<OverlayCase> {};

// Exports the same recording twice, with the overlay off and then on, into separate folders. The
// off export gives the plain picture on which the expected time is drawn.
TEST_P(JpgOverlay5802, DrawsTheTimeInTheStandardsOrder) {
    const OverlayCase& c = GetParam();
    ScratchDir scratch;
    mediawriter::StreamRecording5802 r = streamRecording(1, 1, 704, c.height);
    // Day 7 and month 3 differ, so the two date orders give different text and can be told apart.
    r.start = {.Year = 6, .Month = 3, .Day = 7, .Unused3 = 0, .Hour = 14, .Minute = 5, .Second = 9, .Unused7 = 0};
    const Disk5802Recording recording = write5802Recording(scratch, r);
    std::vector<std::vector<uint8_t>> shown;
    for (const int32_t osd : {0, 1}) {
        exporting::ExportJob job = job5802(recording, ExportKind::Jpg, scratch.path(), "osd" + std::to_string(osd));
        job.OsdOn = osd;
        ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
        shown.push_back(readWholeFile(scratch.file("osd" + std::to_string(osd) + "/000000.jpg")));
    }
    const std::vector<uint8_t> record = recordAt(recording.image, recording.written.headers[0].pictureSectors[0]);
    // Converted to RGB32 so that drawPictureTime paints on the same format in every case.
    const QImage plain = decodedJpeg(shown[0]).convertToFormat(QImage::Format_RGB32);
    // Draws the record's time in the given order on a copy of the plain picture, then keeps only
    // the 160×16 top-left corner compared below.
    const auto withTime = [&](int order) {
        QImage picture = plain;
        exporting::drawPictureTime(picture, exporting::pictureTimeText(record, order));
        return bgrOf(picture.copy(0, 0, 160, 16));
    };
    const std::vector<uint8_t> corner = bgrOf(decodedJpeg(shown[1]).copy(0, 0, 160, 16));
    // The on export's corner must match the standard's order by 3 dB more than the other order,
    // and more than the undrawn corner, so both the drawing and its order are checked.
    EXPECT_GT(psnr(corner, withTime(c.order)), psnr(corner, withTime(3 - c.order)) + 3);
    EXPECT_GT(psnr(corner, withTime(c.order)), psnr(corner, bgrOf(plain.copy(0, 0, 160, 16))) + 3);
}

INSTANTIATE_TEST_SUITE_P(SaveJpg5802, JpgOverlay5802, testing::ValuesIn(kOverlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The folder before and after.

TEST(SaveJpg5802, AnExistingFolderIsEmptiedOfItsPicturesOnlyAfterYes) {
    // Each answer gets a fresh scratch folder, so the no run cannot leave files behind for the yes
    // run.
    for (const bool yes : {false, true}) {
        ScratchDir scratch;
        const Disk5802Recording recording = write5802Recording(scratch, streamRecording(2, 1));
        const std::string folder = scratch.file("pictures");
        std::filesystem::create_directories(folder);
        // A stray picture and an unrelated file make the folder non-empty; only the picture may be
        // removed.
        for (const char* name : {"000007.jpg", "notes.txt"}) std::ofstream(folder + "/" + name) << "kept";
        const auto run = runJob(job5802(recording, ExportKind::Jpg, scratch.path(), "pictures"), {.answerYes = yes});
        // Question 15 is asked exactly once, whichever answer is given.
        EXPECT_EQ(run->host.questions, std::vector<int>{15});
        // The question comes without Save turned off.
        EXPECT_TRUE(run->reporter.saveEnabled.empty());
        EXPECT_EQ(run->result, yes ? exporting::kExportComplete : exporting::kExportDeclined);
        // Yes removes 000007.jpg, keeps notes.txt and adds the two new pictures; no leaves the
        // folder exactly as it was.
        const std::vector<std::string> expected =
            yes ? std::vector<std::string>{"000000.jpg", "000001.jpg", "notes.txt"}
                : std::vector<std::string>{"000007.jpg", "notes.txt"};
        EXPECT_EQ(workertest::filesIn(folder), expected);
    }
}

TEST(SaveJpg5802, ACancelledExportTakesItsFilesAway) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(5, 1));
    // Cancels once progress reaches 60 percent, partway through the five-header recording.
    const auto run = runJob(job5802(recording, ExportKind::Jpg, scratch.path(), "pictures"), {.cancelAtPercent = 60});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    // The folder itself stays, but every file the export wrote is removed.
    EXPECT_TRUE(std::filesystem::is_directory(scratch.file("pictures")));
    EXPECT_TRUE(workertest::filesIn(scratch.file("pictures")).empty());
    // Progress climbs in steps of 20 up to the cancel at 60, then is reset to 0.
    EXPECT_EQ(run->reporter.progress, (std::vector<int>{0, 20, 40, 60, 0}));
}

}  // namespace
