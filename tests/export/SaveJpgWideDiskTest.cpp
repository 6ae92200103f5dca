// JPEG-sequence exports of wide-format recordings of interleaved cameras:
// which of the chosen camera's pictures become which numbered files, the
// size and part of the picture each size code gives, the file's layout (the
// recorder's header, the new picture, the check bytes) judged by djpeg, the
// time text, and a cancel.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/export/ExportJudges.h"
#include "tests/export/WideTestSupport.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

using exporting::ExportKind;
using namespace widetest;
using namespace exporttest;
using workertest::runJob;
using workertest::withSound;

// The new picture of a file, from byte 64, decoded by Qt.
QImage savedPicture(const std::vector<uint8_t>& file) { return decodedJpeg(file.data() + 64, file.size() - 64); }

// ---------------------------------------------------------------------------------------------
// Which pictures become files.

struct NumberingCase {
    const char* name;
    mediawriter::Recording recording;
    int32_t selChannel = 1;
    size_t first = 0;                       // the range, as pictures of the recording
    std::optional<size_t> last{};           // the recording's last picture when none
    std::optional<int32_t> startItem{};     // the range's first item, when not the first picture's
    std::optional<size_t> overfullBlock{};  // a block whose header lists more items than a wide header holds
    std::vector<size_t> pictures;           // the pictures the files hold, 000000 first
    std::vector<size_t> numbers{};          // their files' numbers where a loss leaves a gap; else 0 on
    friend void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }
};

const NumberingCase kNumberingCases[] = {
    {.name = "no_chosen_camera_writes_no_file",
     .recording = eightCameras(360, 240, 24, 12),
     .selChannel = 0,
     .pictures = {}},
    {.name = "other_cameras_leave_no_gaps_and_a_later_units_first_picture_is_a_file",
     // Blocks of twelve pictures behind their audio records: the second
     // block's first picture is camera 5's.
     .recording = eightCameras(360, 240, 36, 12),
     .selChannel = 5,
     .pictures = {4, 12, 20, 28}},
    {.name = "a_first_picture_of_the_chosen_camera_is_000000",
     .recording = eightCameras(360, 240, 24, 0),
     .selChannel = 6,
     .first = 5,
     .pictures = {5, 13, 21}},
    {.name = "the_item_after_the_ranges_first_is_a_file",
     .recording = eightCameras(360, 240, 24, 0),
     .selChannel = 7,
     .first = 5,
     .pictures = {6, 14, 22}},
    {.name = "a_range_from_the_audio_record_gives_every_picture",
     .recording = withSound(oneCamera(360, 240, 8), 4),
     .startItem = 0,
     .pictures = {0, 1, 2, 3, 4, 5, 6, 7}},
    {.name = "later_units_begin_at_their_first_item",
     .recording = withSound(oneCamera(360, 240, 8), 4),
     .first = 1,
     .pictures = {1, 2, 3, 4, 5, 6, 7}},
    // The lost block's four numbers stay free, as its four pictures' place
    // in the AVI.
    {.name = "a_header_listing_too_many_items_gives_its_block_no_file",
     .recording = withSound(oneCamera(360, 240, 12), 4),
     .overfullBlock = 1,
     .pictures = {0, 1, 2, 3, 8, 9, 10, 11},
     .numbers = {0, 1, 2, 3, 8, 9, 10, 11}},
    {.name = "the_range_ends_at_its_last_picture",
     .recording = oneCamera(360, 240, 8),
     .first = 0,
     .last = 4,
     .pictures = {0, 1, 2, 3, 4}},
};

class WideJpgNumbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(WideJpgNumbering, GivesTheFilesOfThePictures) {
    const NumberingCase& c = GetParam();
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, c.recording);
    if (c.overfullBlock) setItemCount(recording, *c.overfullBlock, 251);
    exporting::ExportJob job = wideJob(recording, ExportKind::Jpg, scratch.path(), "pictures");
    workertest::setRange(job, recording.written, c.first, c.last.value_or(c.recording.pictures - 1));
    if (c.startItem) job.range.StartPicture = *c.startItem;
    job.SelChannel = c.selChannel;
    const auto run = runJob(job);
    // An export that wrote no file is no success, nor one that lost a block.
    ASSERT_EQ(run->result, c.pictures.empty()  ? exporting::kNoPictureExported
                           : c.overfullBlock ? exporting::kBlocksLost
                                             : exporting::kExportComplete);

    const std::string folder = scratch.file("pictures");
    std::vector<std::string> names = numberedNames(c.pictures.size());
    if (!c.numbers.empty()) std::transform(c.numbers.begin(), c.numbers.end(), names.begin(), numberedName);
    ASSERT_EQ(workertest::filesIn(folder), names);
    const mediawriter::PictureSource source(c.recording);
    const auto shown = [&](size_t k) { return bgrOf(recordedPicture(c.recording, k).copy(0, 0, 352, 240)); };
    for (size_t n = 0; n < c.pictures.size(); ++n) {
        const size_t k = c.pictures[n];
        const std::vector<uint8_t> file = readWholeFile(folder + "/" + names[n]);
        const std::vector<uint8_t> record = source.make(uint32_t(k)).record;
        // The recorder's header of the picture, its length and time among its fields.
        EXPECT_TRUE(carriesHeaderOf(file, record)) << names[n];
        expectExportedJpeg(file, names[n]);
        // Its picture, and not the next one of the recording.
        const std::vector<uint8_t> saved = bgrOf(savedPicture(file));
        const size_t other = k + 1 < c.recording.pictures ? k + 1 : k - 1;
        EXPECT_GT(psnr(saved, shown(k)), psnr(saved, shown(other)) + 3.0) << names[n];
    }
}

INSTANTIATE_TEST_SUITE_P(SaveJpgWideDisk, WideJpgNumbering, testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The size each size code gives, and the part of the picture it shows.

struct SizeCase {
    const char* name;
    uint16_t width, height;  // of the recorded pictures
    QSize source;            // the part of the picture the file shows
    QSize saved;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

const SizeCase kSizeCases[] = {
    {.name = "360x240_loses_its_right_columns", .width = 360, .height = 240, .source = {352, 240}, .saved = {352, 240}},
    {.name = "360x224_grows_to_352x240", .width = 360, .height = 224, .source = {352, 224}, .saved = {352, 240}},
    {.name = "720x240_doubles_its_lines", .width = 720, .height = 240, .source = {720, 240}, .saved = {720, 480}},
    {.name = "720x224_grows_to_720x480", .width = 720, .height = 224, .source = {720, 224}, .saved = {720, 480}},
    {.name = "720x448_grows_to_720x480", .width = 720, .height = 448, .source = {720, 448}, .saved = {720, 480}},
    {.name = "360x272_grows_to_352x288", .width = 360, .height = 272, .source = {352, 272}, .saved = {352, 288}},
    {.name = "360x288_loses_its_right_columns", .width = 360, .height = 288, .source = {352, 288}, .saved = {352, 288}},
    {.name = "720x272_grows_to_720x576", .width = 720, .height = 272, .source = {720, 272}, .saved = {720, 576}},
    {.name = "720x288_doubles_its_lines", .width = 720, .height = 288, .source = {720, 288}, .saved = {720, 576}},
    {.name = "720x576_stays_whole", .width = 720, .height = 576, .source = {720, 576}, .saved = {720, 576}},
};

class WideJpgSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(WideJpgSizes, FollowTheSizeCode) {
    const SizeCase& c = GetParam();
    ScratchDir scratch;
    const mediawriter::Recording r = oneCamera(c.width, c.height, 1);
    const WideRecording recording = writeWideRecording(scratch, r);
    ASSERT_EQ(runJob(wideJob(recording, ExportKind::Jpg, scratch.path(), "pictures"))->result,
              exporting::kExportComplete);

    const std::vector<uint8_t> file = readWholeFile(scratch.file("pictures/000000.jpg"));
    const DjpegResult judged = expectExportedJpeg(file, "000000.jpg");
    EXPECT_EQ(QSize(judged.width, judged.height), c.saved);

    const QImage recorded = recordedPicture(r, 0);
    const std::vector<uint8_t> saved = bgrOf(savedPicture(file));
    const double right = psnr(saved, bgrOf(recorded.copy(QRect({0, 0}, c.source)).scaled(c.saved)));
    EXPECT_GT(right, 24.0);
    // The 360-wide pictures lose their rightmost columns rather than being squeezed.
    if (c.source.width() < c.width) {
        EXPECT_GT(right, psnr(saved, bgrOf(recorded.scaled(c.saved))) + 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveJpgWideDisk, WideJpgSizes, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The time text and a cancel.

// With the overlay on, the time goes into the top left corner and nothing
// else of the picture changes.
TEST(SaveJpgWideDisk, TheOverlaySwitchDecidesTheTimeText) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, oneCamera(720, 576, 1));
    std::vector<QImage> saved;
    for (const int32_t osd : {0, 1}) {
        exporting::ExportJob job = wideJob(recording, ExportKind::Jpg, scratch.path(), "osd" + std::to_string(osd));
        job.OsdOn = osd;
        ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
        saved.push_back(savedPicture(readWholeFile(scratch.file("osd" + std::to_string(osd) + "/000000.jpg")))
                            .convertToFormat(QImage::Format_RGB888));
    }
    int changedRows = 0, lowestChangedRow = 0;
    for (int y = 0; y < 576; ++y) {
        bool changed = false;
        for (int x = 0; x < 720 && !changed; ++x) {
            const QColor a = saved[0].pixelColor(x, y), b = saved[1].pixelColor(x, y);
            changed =
                std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
        }
        if (changed) ++changedRows, lowestChangedRow = y;
    }
    EXPECT_GT(changedRows, 4);
    EXPECT_LT(lowestChangedRow, 24);
}

// A cancel removes the pictures the export wrote and keeps the folder.
TEST(SaveJpgWideDisk, CancelRemovesThePicturesItWrote) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, eightCameras(360, 240, 40, 0));
    const exporting::ExportJob job = wideJob(recording, ExportKind::Jpg, scratch.path(), "pictures");
    const auto run = runJob(job, {.cancelAtSector = listedPicture(recording.written, 32).sector});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    EXPECT_FALSE(run->reporter.progressShown.back());
    EXPECT_TRUE(workertest::fileExists(scratch.file("pictures")));
    EXPECT_TRUE(workertest::filesIn(scratch.file("pictures")).empty());
}

}  // namespace
