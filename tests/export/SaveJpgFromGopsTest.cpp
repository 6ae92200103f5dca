// JPEG-sequence exports of MPEG-4 recordings made of xvidcore's groups, on a
// disk and in a recording file: one file a frame, numbered from 000000
// without gaps, each one djpeg decodes, opening with FF D8 FF E0 00 3E and
// carrying its two check bytes; what a file shows against the group's
// frames as ffmpeg decodes them; and the folder on the paths that end an
// export early.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "export/stages/Composition.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/Mpeg4ExportSupport.h"

namespace {

using exporting::edges;
using exporting::ExportKind;
using namespace gopstest;
using namespace exporttest;
using workertest::filesIn;
using workertest::runJob;

// The frame drawn over the picture's whole width, from the line given down to its bottom.
QImage drawnFrom(const QImage& frame, QSize picture, int top) {
    QImage out(picture, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    // The whole frame is the source and is scaled into the target, so a 720x288 frame drawn onto
    // 720x576 has each line stretched over two rows, and a negative top pushes the frame's first
    // lines above the picture. Rows the target leaves uncovered keep the black fill from the line
    // before.
    painter.drawImage(edges(0, top, picture.width(), picture.height()), frame, frame.rect());
    return out;
}

// The frame scaled onto the full picture with no shift. Most cases expect this, and it is the
// reference for the half-height doubling cases.
QImage whole(const QImage& frame, QSize picture) { return drawnFrom(frame, picture, 0); }

// ---------------------------------------------------------------------------------------------
// The files: one a frame, their names, their lead and check bytes, and which
// frame each one holds.

struct FilesCase {
    const char* name;
    Where where = Where::Disk;
    GroupsShape shape = {};
    std::optional<std::pair<size_t, size_t>> groups = std::nullopt;  // the range's first and last group; all when none
    // The index of the group that breakGroup damages before the recording is written. The expected
    // frames skip it, and the export must then report kBlocksLost.
    std::optional<size_t> broken = std::nullopt;
    // The size every file must decode to. A shape of 288 lines paired with 576 here means the
    // half-height frames must be stretched to the full height.
    QSize picture = {720, 480};
    friend void PrintTo(const FilesCase& c, std::ostream* out) { *out << c.name; }
};

// Each name becomes its test's name through the instantiation below, so names must be unique and
// usable as identifiers.
const FilesCase kFilesCases[] = {
    {.name = "every_frame_of_a_disk_recording"},
    {.name = "a_range_inside_one_group_of_a_recording_file", .where = Where::File, .groups = std::pair{1, 1}},
    {.name = "a_range_from_a_later_item_across_blocks", .groups = std::pair{1, 2}},
    // A group whose first sector carries no group tag is lost (text 5); the
    // groups lie within one second, so the next one's time puts it where the
    // lost one was.
    {.name = "a_group_without_its_tag_is_lost_within_its_second", .broken = 1},
    {.name = "pal_frames_of_a_recording_file", .where = Where::File, .shape = {.height = 576}, .picture = {720, 576}},
    {.name = "half_height_frames_fill_the_full_height", .shape = {.height = 288}, .picture = {720, 576}},
};

class GopsJpgFiles : public testing::TestWithParam<FilesCase> {};

TEST_P(GopsJpgFiles, HoldEveryFrameInTurn) {
    const FilesCase& c = GetParam();
    const ScratchDir scratch;
    // The recording is built in memory first so that breakGroup can damage it before writeGroups
    // puts it in the scratch place, either on a disk or in a recording file as c.where says.
    mediawriter::Recording recording = groupRecording(c.shape);
    if (c.broken) breakGroup(recording, *c.broken);
    const GroupSource source = writeGroups(scratch, recording, c.where);
    exporting::ExportJob job = groupsJob(source, ExportKind::Jpg, scratch.path(), "seq");
    // Without a range the whole recording is exported, from group 0 to the last one, for example 0
    // to 2 for three groups.
    const auto [first, last] = c.groups.value_or(std::pair<size_t, size_t>{0, recording.mpeg4Groups.size() - 1});
    workertest::setRange(job, source.written(), first, last);
    // A broken group ends the export with kBlocksLost instead of kExportComplete. The files of the
    // other groups are still checked below.
    ASSERT_EQ(runJob(job)->result, c.broken ? exporting::kBlocksLost : exporting::kExportComplete);

    std::vector<QImage> expected;
    for (size_t g = first; g <= last; ++g) {
        // This compares an optional with a size_t, which is false when the optional is empty. So
        // only a damaged group is skipped, and a case without a broken group skips none.
        if (g == c.broken) continue;
        // groupFrames decodes the group at the recorded shape. Each frame is then scaled to the
        // picture so that it can be set against the decoded file pixel for pixel.
        for (const QImage& frame : groupFrames(recording.mpeg4Groups[g], c.shape.width, c.shape.height))
            expected.push_back(whole(frame, c.picture));
    }
    const std::string folder = scratch.file("seq");
    // The numbering has no gap where a group was lost, so the expected names are just
    // expected.size() consecutive names from 000000.
    ASSERT_EQ(filesIn(folder), numberedNames(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(numberedName(k));
        const std::vector<uint8_t> file = readWholeFile(folder + "/" + numberedName(k));
        // The file must run past the 64-byte lead examined below, or the slice of bytes 8 to 63
        // would read beyond its end.
        ASSERT_GT(file.size(), 64u);
        // expectExportedJpeg has djpeg judge the file and returns the size djpeg decoded, which is
        // compared with the picture next.
        const DjpegResult djpeg = expectExportedJpeg(file, numberedName(k));
        // No recorder's header behind the lead: every field 0, and so the first check byte.
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 8, file.begin() + 64), std::vector<uint8_t>(56, 0));
        EXPECT_EQ(file[6], 0) << "the XOR of bytes 12 to 19, all 0";
        // The decoded size must equal the picture, for example 720x576 in the half-height case, so
        // a 288-line frame saved at its recorded height fails here.
        EXPECT_EQ(QSize(djpeg.width, djpeg.height), c.picture);
        // The file is closer to its own frame than to any other.
        const std::vector<uint8_t> got = bgrOf(decodedJpeg(file));
        // This is a linear search for the expected frame with the highest PSNR against the file.
        // Because the comparison is strict, a tie keeps the earlier index.
        size_t best = 0;
        for (size_t j = 1; j < expected.size(); ++j)
            if (psnr(got, bgrOf(expected[j])) > psnr(got, bgrOf(expected[best]))) best = j;
        EXPECT_EQ(best, k);
        // Being nearest is not enough: the file must also be within 30 dB of its own frame, so a
        // composition that is wrong for every frame alike still fails.
        EXPECT_GT(psnr(got, bgrOf(expected[k])), 30.0);
    }
}

// Test names come from each case's name. PrintTo prints the same name in failure messages instead
// of the whole struct.
INSTANTIATE_TEST_SUITE_P(SaveJpgFromGops, GopsJpgFiles, testing::ValuesIn(kFilesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// What a file shows: the first file against the group's first frame
// composed by hand, and against what a wrong composition would give.

struct PictureCase {
    const char* name;
    GroupsShape shape = {};
    // The camera to cut out of the frame. 0 keeps the whole frame, while 2 and 4 take the upper
    // right and lower right quarters in the cases below.
    int32_t selChannel = 0;
    // The multiplexer type set on the request. In the case below, 2 moves the frame up 15 lines.
    uint32_t muxType = 0;
    // Turns the time stamp on. Cases that set it compare only kStampArea.
    int32_t osdOn = 0;
    QSize picture = {720, 480};
    // Builds, from the first decoded frame, the picture the file should show.
    std::function<QImage(const QImage& frame)> expected;
    // Builds a near miss. expectComposedAs must find the file closer to expected than to this, so
    // each case tells apart the two compositions its name contrasts.
    std::function<QImage(const QImage& frame)> wrong;
    QRect compared = {};  // of the picture; empty: all of it
    friend void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }
};

// Each wrong composition is only a few lines or columns off the right one, so an export that is
// slightly off fails rather than passing on a loose match.
const PictureCase kPictureCases[] = {
    {.name = "the_whole_frame_keeps_its_top_lines",
     .expected =
         [](const QImage& f) {
             return whole(f, {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             // This drops the frame's first 12 lines, which an export that cropped the top would
             // show.
             return scaledPart(f, edges(0, 12, 720, 480), {720, 480});
         }},
    {.name = "pal_channel_2_is_the_upper_right_quarter_352_columns_in",
     .shape = {.height = 576},
     .selChannel = 2,
     .picture = {720, 576},
     .expected =
         [](const QImage& f) {
             return scaledPart(f, QRect(352, 0, 352, 288), {720, 576});
         },
     .wrong =
         [](const QImage& f) {
             return scaledPart(f, edges(360, 2, 712, 288), {720, 576});
         }},
    {.name = "ntsc_channel_4_is_the_lower_right_quarter",
     .selChannel = 4,
     .expected =
         [](const QImage& f) {
             return scaledPart(f, QRect(352, 240, 352, 240), {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             // The lower left quarter: the right height but the wrong side, which catches swapped
             // channel numbers.
             return scaledPart(f, QRect(0, 240, 352, 240), {720, 480});
         }},
    {.name = "a_multiplexer_moves_the_whole_frame_up_15_lines",
     .muxType = 2,
     .expected =
         [](const QImage& f) {
             // A top of -15 draws the frame 15 lines higher, so its first 15 lines fall outside
             // the picture.
             return drawnFrom(f, {720, 480}, -15);
         },
     .wrong =
         [](const QImage& f) {
             return whole(f, {720, 480});
         }},
    {.name = "a_half_height_frame_doubles_its_lines",
     .shape = {.height = 240},
     .expected =
         [](const QImage& f) {
             // The 720x240 frame is stretched to 480 lines, with each line used twice.
             return whole(f, {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             // Only the frame's top 120 lines stretched over the whole picture.
             return scaledPart(f, QRect(0, 0, 720, 120), {720, 480});
         }},
    {.name = "a_half_height_frame_has_no_quarters",
     .shape = {.height = 288},
     .selChannel = 2,
     .picture = {720, 576},
     .expected =
         [](const QImage& f) {
             // With channel 2 chosen, a half-height frame is still saved whole. The wrong picture
             // is the quarter that a full-height rule would cut from it.
             return whole(f, {720, 576});
         },
     .wrong =
         [](const QImage& f) {
             return scaledPart(f, QRect(352, 0, 352, 144), {720, 576});
         }},
    {.name = "an_ntsc_stamp_puts_the_month_first",
     .osdOn = 1,
     .expected =
         [](const QImage& f) {
             // Only kStampArea is compared, so the two orders of the date differ clearly and the
             // rest of the picture adds no noise.
             return stamped(whole(f, {720, 480}), kMonthFirstTime);
         },
     .wrong =
         [](const QImage& f) {
             return stamped(whole(f, {720, 480}), kDayFirstTime);
         },
     .compared = kStampArea},
    {.name = "a_pal_stamp_puts_the_day_first",
     .shape = {.height = 576},
     .osdOn = 1,
     .picture = {720, 576},
     .expected =
         [](const QImage& f) {
             return stamped(whole(f, {720, 576}), kDayFirstTime);
         },
     .wrong =
         [](const QImage& f) {
             return stamped(whole(f, {720, 576}), kMonthFirstTime);
         },
     .compared = kStampArea},
    {.name = "no_stamp_while_the_overlay_is_off",
     .expected =
         [](const QImage& f) {
             // With the overlay off, the stamp area must show the frame itself. The wrong picture
             // carries the NTSC stamp.
             return whole(f, {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             return stamped(whole(f, {720, 480}), kMonthFirstTime);
         },
     .compared = kStampArea},
};

class GopsJpgPictures : public testing::TestWithParam<PictureCase> {};

TEST_P(GopsJpgPictures, AreComposedFromTheGroupsFrames) {
    const PictureCase& c = GetParam();
    const ScratchDir scratch;
    // Only the first file is checked, so one group of two frames is enough. The case's shape still
    // sets the frame size.
    GroupsShape shape = c.shape;
    shape.groups = 1;
    shape.framesPerGroup = 2;
    const mediawriter::Recording recording = groupRecording(shape);
    const GroupSource source = writeGroups(scratch, recording, Where::Disk);
    exporting::ExportJob job = groupsJob(source, ExportKind::Jpg, scratch.path(), "seq");
    // These three settings choose the composition. Everything else is as groupsJob builds it.
    job.SelChannel = c.selChannel;
    job.request.MuxType = c.muxType;
    job.OsdOn = c.osdOn;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    // The reference frames are decoded at the shape's size, not the picture's. The case's builders
    // scale them.
    const std::vector<QImage> frames = groupFrames(recording.mpeg4Groups[0], shape.width, shape.height);
    ASSERT_FALSE(frames.empty());
    const QImage file = decodedJpeg(readWholeFile(scratch.file("seq/000000.jpg")));
    // The size is checked first so that a size error fails plainly and not through a comparison of
    // images of different sizes.
    ASSERT_EQ(file.size(), c.picture);
    // frames[0] is the group's first frame, which is the one file 000000.jpg must hold.
    expectComposedAs(file, c.expected(frames[0]), c.wrong(frames[0]), c.compared);
}

INSTANTIATE_TEST_SUITE_P(SaveJpgFromGops, GopsJpgPictures, testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The folder on the paths that end an export before its range does.

struct FolderCase {
    const char* name;
    Where where = Where::Disk;
    // Creates seq beforehand with 000000.jpg, 000123.jpg and notes.txt, so the export finds a
    // folder that already exists.
    bool existingFolder = false;
    // The answer the test host gives to the question about the existing folder.
    bool answerYes = true;
    // Replaces the range's start block. The case that sets 40 expects kStartHeaderUnreadable.
    std::optional<int32_t> startBlock = std::nullopt;
    int32_t result;
    std::vector<std::string> files;  // in the folder afterwards; none: no folder
    // The question numbers the host was asked, in order. 15 is the one each existing-folder case
    // expects.
    std::vector<int> questions = {};
    // The save states the reporter recorded, in order. The file-mode case expects none at all.
    std::vector<bool> saveEnabled = {};
    friend void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }
};

// Adds notes.txt, the one made-up file that is not a numbered picture and so must survive a Yes.
std::vector<std::string> withNotes(std::vector<std::string> names) {
    names.push_back("notes.txt");
    return names;
}

// Declining keeps all three old files. Yes removes 000000.jpg and 000123.jpg and leaves the
// export's nine pictures, 000000 to 000008, beside notes.txt.
const FolderCase kFolderCases[] = {
    {.name = "declining_leaves_the_folder_as_it_was",
     .existingFolder = true,
     .answerYes = false,
     .result = exporting::kExportDeclined,
     .files = {"000000.jpg", "000123.jpg", "notes.txt"},
     .questions = {15},
     .saveEnabled = {false, true}},
    {.name = "yes_replaces_the_numbered_pictures_and_keeps_the_rest",
     .existingFolder = true,
     .result = exporting::kExportComplete,
     .files = withNotes(numberedNames(9)),
     .questions = {15},
     .saveEnabled = {false, true}},
    {.name = "in_file_mode_the_question_leaves_save_alone",
     .where = Where::File,
     .existingFolder = true,
     .result = exporting::kExportComplete,
     .files = withNotes(numberedNames(9)),
     .questions = {15}},
    {.name = "an_unreadable_start_header_gives_5_and_no_folder",
     .startBlock = 40,
     .result = exporting::kStartHeaderUnreadable,
     .files = {}},
};

class GopsJpgFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(GopsJpgFolder, EndsAsItShould) {
    const FolderCase& c = GetParam();
    const ScratchDir scratch;
    // The default shape; the cases that answer Yes expect it to give nine pictures.
    const GroupSource source = writeGroups(scratch, groupRecording({}), c.where);
    exporting::ExportJob job = groupsJob(source, ExportKind::Jpg, scratch.path(), "seq");
    // Only the unreadable-header case sets a start block; the others keep the one groupsJob sets.
    if (c.startBlock) job.range.StartBlock = *c.startBlock;
    const std::string folder = scratch.file("seq");
    if (c.existingFolder) {
        std::filesystem::create_directories(folder);
        // The names mix a picture the export writes again, one it never writes, and a file that is
        // not a picture. Each holds "old".
        for (const char* name : {"000000.jpg", "000123.jpg", "notes.txt"}) std::ofstream(folder + "/" + name) << "old";
    }
    workertest::RunOptions options;
    options.answerYes = c.answerYes;
    // runJob answers the folder question as options say, and records the questions, save states
    // and progress that the checks below read.
    const auto run = runJob(job, options);
    EXPECT_EQ(run->result, c.result);
    EXPECT_EQ(run->host.questions, c.questions);
    EXPECT_EQ(run->reporter.saveEnabled, c.saveEnabled);
    // An empty list means the folder must not exist at all, as when the export ends before making
    // it.
    if (c.files.empty()) {
        EXPECT_FALSE(workertest::fileExists(folder));
    } else {
        EXPECT_EQ(filesIn(folder), c.files);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveJpgFromGops, GopsJpgFolder, testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancel takes back the pictures written and keeps the folder.
TEST(SaveJpgFromGops, CancelRemovesThePicturesWritten) {
    const ScratchDir scratch;
    const GroupSource source = writeGroups(scratch, groupRecording({}), Where::Disk);
    // The request comes with the first progress report.
    const auto run = runJob(groupsJob(source, ExportKind::Jpg, scratch.path(), "seq"), {.cancelAtPercent = 0});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    // Requiring a progress report shows the cancel came after a picture was written, so the empty
    // folder tests the removal and not an export that never began.
    EXPECT_FALSE(run->reporter.progress.empty()) << "a picture was written before the cancel";
    // The folder stays after the cancel but holds nothing.
    EXPECT_TRUE(std::filesystem::is_directory(scratch.file("seq")));
    EXPECT_TRUE(filesIn(scratch.file("seq")).empty());
}

}  // namespace
