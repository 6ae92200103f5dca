// JPEG-sequence exports of JPEG recordings, disk and recording file: which
// pictures become which numbered files, the size each composition gives,
// the file's layout (the recorder's header, the new picture, the check
// bytes) judged by djpeg, and the folder before and after the export.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "tests/export/ExportJudges.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using exporttest::carriesHeaderOf;
using exporttest::checkBytesRight;
using exporttest::expectExportedJpeg;
using exporttest::numberedName;
using exporttest::numberedNames;

// A recording with only its size and picture count set; its other fields keep their defaults.
mediawriter::Recording recordingOf(uint16_t width, uint16_t height, uint32_t pictures) {
    mediawriter::Recording r;
    r.width = width;
    r.height = height;
    r.pictures = pictures;
    return r;
}

// 720x288 pictures with multiplexer type 2, used for the chosen-camera numbering case.
mediawriter::Recording multiplexed(uint32_t pictures) {
    mediawriter::Recording r = recordingOf(720, 288, pictures);
    r.muxType = 2;
    return r;
}

// The recording is taken by value, so formatted(recordingOf(...), 1) gives a changed copy in one
// expression.
mediawriter::Recording formatted(mediawriter::Recording r, uint8_t recordFormat) {
    r.recordFormat = recordFormat;
    return r;
}

// Rounds up to whole 512-byte sectors, filling with zeros. For example, 1000 bytes becomes 1024
// and 1024 stays 1024. This is the length a file saved as recorded is expected to have.
std::vector<uint8_t> sectorPadded(std::vector<uint8_t> record) {
    record.resize((record.size() + 511) / 512 * 512, 0);
    return record;
}

// The pictures of the recording whose recorder header the file carries
// (its length and time among them): one, unless pictures are alike.
std::vector<size_t> sourcesOf(const std::vector<uint8_t>& file, const std::vector<std::vector<uint8_t>>& records) {
    std::vector<size_t> found;
    // Every record is checked, not just the first that matches, so alike pictures give several
    // indices. The test accepts any list that contains the expected one.
    for (size_t k = 0; k < records.size(); ++k)
        if (carriesHeaderOf(file, records[k])) found.push_back(k);
    return found;
}

// ---------------------------------------------------------------------------------------------
// Which pictures become files.

struct NumberingCase {
    const char* name;
    mediawriter::Recording recording;
    // Writes a recording file instead of disk units.
    bool fileMode = false;
    // The range's first picture, as an index into the recording.
    size_t first = 0;
    std::optional<size_t> last{};          // the recording's last picture when none
    std::optional<int32_t> startItem{};    // the range's first item, when not the first picture's
    // These set the request's multiplexer type and the camera; the chosen-camera case takes camera
    // 3 of 30 multiplexed pictures.
    uint32_t muxType = 0;
    int32_t selChannel = 0;
    std::vector<size_t> pictures;  // the pictures the files hold, file 000001 first
    friend void PrintTo(const NumberingCase& c, std::ostream* out) { *out << c.name; }
};

// The camera case expects pictures 2, 11, 20 and 29, nine apart, to become files 000001 to 000004
// with no gaps.
const NumberingCase kNumberingCases[] = {
    {.name = "two_pictures_in_one_unit_give_two_files",
     .recording = recordingOf(352, 288, 12),
     .first = 2,
     .last = 3,
     .pictures = {2, 3}},
    {.name = "every_picture_of_a_unit_becomes_a_file_from_000001",
     .recording = recordingOf(352, 288, 12),
     .pictures = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {.name = "every_picture_of_disk_units_with_sound_becomes_a_file",
     .recording = withSound(recordingOf(352, 288, 12), 4),
     .pictures = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {.name = "every_picture_of_file_units_with_sound_becomes_a_file",
     .recording = withSound(recordingOf(352, 288, 12), 4),
     .fileMode = true,
     .pictures = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {.name = "a_range_from_a_units_audio_part_begins_at_its_first_picture",
     .recording = withSound(recordingOf(352, 288, 12), 4),
     .first = 4,
     .startItem = 0,
     .pictures = {4, 5, 6, 7, 8, 9, 10, 11}},
    {.name = "a_chosen_camera_is_numbered_without_gaps",
     .recording = multiplexed(30),
     .muxType = 2,
     .selChannel = 3,
     .pictures = {2, 11, 20, 29}},
};

class JpgNumbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(JpgNumbering, GivesTheFilesOfThePictures) {
    const NumberingCase& c = GetParam();
    ScratchDir scratch;
    exporting::ExportJob job;
    mediawriter::WrittenRecording written;
    // Declared outside the branch, so the disk recording lasts for the whole test and not just the
    // branch.
    std::optional<DiskRecording> disk;
    if (c.fileMode) {
        const FileRecording file = writeFileRecording(scratch, c.recording);
        job = fileJob(file, ExportKind::Jpg, scratch.path(), "pictures");
        written = file.written;
    } else {
        disk = writeDiskRecording(scratch, c.recording);
        job = diskJob(*disk, ExportKind::Jpg, scratch.path(), "pictures");
        written = disk->written;
    }
    // The range runs from c.first to c.last, or else to the last picture, for example 0 to 11 for
    // twelve pictures.
    setRange(job, written, c.first, c.last.value_or(c.recording.pictures - 1));
    // Setting StartPicture after setRange starts the range at an exact item. In the sound case,
    // item 0 of the unit holding picture 4 is expected to give pictures 4 to 11.
    if (c.startItem) job.range.StartPicture = *c.startItem;
    job.request.MuxType = c.muxType;
    job.SelChannel = c.selChannel;
    // An export that wrote no file is no success.
    ASSERT_EQ(runJob(job)->result, c.pictures.empty() ? exporting::kNoPictureExported : exporting::kExportComplete);

    const std::string folder = scratch.file("pictures");
    // JPEG recordings are numbered from 000001, so n pictures give files 000001 to n, with no
    // 000000.
    ASSERT_EQ(filesIn(folder), numberedNames(c.pictures.size(), 1));
    // Makes every record of the recording again, so that each file's header can be matched back to
    // its picture.
    const mediawriter::PictureSource source(c.recording);
    std::vector<std::vector<uint8_t>> records;
    for (uint32_t k = 0; k < source.count(); ++k) records.push_back(source.make(k).record);
    for (size_t n = 0; n < c.pictures.size(); ++n) {
        const std::string name = numberedName(n + 1);
        const std::vector<uint8_t> file = exporttest::readWholeFile(folder + "/" + name);
        // The expected picture need only be among the records whose header the file carries.
        EXPECT_THAT(sourcesOf(file, records), testing::Contains(c.pictures[n])) << name;
        expectExportedJpeg(file, name);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveJpg, JpgNumbering, testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The size of each composition, disk and file; none: the record as recorded.

struct SizeCase {
    const char* name;
    mediawriter::Recording recording;
    bool fileMode = false;
    // The camera for quad and four-picture records. In a quad, 6 keeps the whole picture.
    int32_t selChannel = 0;
    int width = 0;  // 0: no picture composed
    int height = 0;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

// The same record can give different sizes: on disk 352x480 halves its height but in a file it
// stays, and on disk 352x576 doubles its width but in a file it halves its height.
const SizeCase kSizeCases[] = {
    {.name = "disk_352x480_halves_its_height", .recording = recordingOf(352, 480, 4), .width = 352, .height = 240},
    {.name = "file_352x480_stays",
     .recording = recordingOf(352, 480, 4),
     .fileMode = true,
     .width = 352,
     .height = 480},
    {.name = "disk_352x576_doubles_its_width", .recording = recordingOf(352, 576, 4), .width = 720, .height = 576},
    {.name = "file_352x576_halves_its_height",
     .recording = recordingOf(352, 576, 4),
     .fileMode = true,
     .width = 352,
     .height = 288},
    {.name = "720x240_doubles_its_lines", .recording = recordingOf(720, 240, 4), .width = 720, .height = 480},
    {.name = "352x240_stays", .recording = recordingOf(352, 240, 4), .width = 352, .height = 240},
    {.name = "a_quad_camera_fills_the_picture",
     .recording = formatted(recordingOf(720, 576, 4), 1),
     .selChannel = 4,
     .width = 720,
     .height = 576},
    {.name = "a_small_quad_camera_is_352x240",
     .recording = formatted(recordingOf(352, 480, 4), 1),
     .selChannel = 2,
     .width = 352,
     .height = 240},
    {.name = "a_quad_camera_above_4_keeps_the_whole_picture",
     .recording = formatted(recordingOf(720, 480, 4), 1),
     .selChannel = 6,
     .width = 720,
     .height = 480},
    {.name = "a_four_picture_camera_fills_the_picture",
     .recording = formatted(recordingOf(720, 480, 4), 3),
     .selChannel = 2,
     .width = 720,
     .height = 480},
    {.name = "a_four_picture_mosaic", .recording = formatted(recordingOf(720, 576, 4), 3), .width = 720, .height = 576},
    {.name = "a_small_four_picture_record_with_a_camera_is_saved_as_recorded",
     .recording = formatted(recordingOf(352, 240, 4), 3),
     .selChannel = 1},
    {.name = "a_640x480_picture_is_saved_as_recorded", .recording = recordingOf(640, 480, 4)},
};

class JpgSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(JpgSizes, FollowTheComposition) {
    const SizeCase& c = GetParam();
    ScratchDir scratch;
    std::optional<DiskRecording> disk;
    exporting::ExportJob job;
    if (c.fileMode) {
        job = fileJob(writeFileRecording(scratch, c.recording), ExportKind::Jpg, scratch.path(), "pictures");
    } else {
        disk = writeDiskRecording(scratch, c.recording);
        job = diskJob(*disk, ExportKind::Jpg, scratch.path(), "pictures");
    }
    job.SelChannel = c.selChannel;
    // The overlay is on in every case, and the as-recorded cases must still come out unchanged
    // apart from the check bytes.
    job.OsdOn = 1;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    // Pictures 0 to 3 of four: files 000001 to 000004; picture 2 is file 000003.
    const std::string folder = scratch.file("pictures");
    ASSERT_EQ(filesIn(folder), numberedNames(4, 1));
    // Picture 2, saved as file 000003, from the middle of the four.
    const std::vector<uint8_t> file = exporttest::readWholeFile(folder + "/000003.jpg");
    if (c.width == 0) {
        // A file saved as recorded is expected to be the record padded to whole sectors.
        std::vector<uint8_t> recorded = sectorPadded(mediawriter::PictureSource(c.recording).make(2).record);
        // Bytes 6 and 7, the check bytes, are copied from the file for the comparison, and
        // checkBytesRight judges them on their own below.
        recorded[6] = file[6];
        recorded[7] = file[7];
        EXPECT_EQ(file, recorded);
        EXPECT_TRUE(checkBytesRight(file));
        return;
    }
    // djpeg's decoded size must equal the composition's size.
    const DjpegResult judged = expectExportedJpeg(file, "000003.jpg");
    EXPECT_EQ(judged.width, c.width);
    EXPECT_EQ(judged.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(SaveJpg, JpgSizes, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The folder.

void touch(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }

// A path ending in "/" takes the prefix without a second one.
TEST(SaveJpg, TheFolderIsThePathAndThePrefix) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 4));
    // The path ends in "/" and the prefix 0001 names the folder.
    ASSERT_EQ(runJob(diskJob(recording, ExportKind::Jpg, scratch.path() + "/", "0001"))->result,
              exporting::kExportComplete);
    EXPECT_TRUE(fileExists(scratch.path() + "/0001/000001.jpg"));
}

// Yes to the question empties the folder of numbered pictures only: the
// operator's other files stay, and the folder with them.
TEST(SaveJpg, AnExistingFolderKeepsWhatIsNotANumberedPicture) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 5));
    const std::string folder = scratch.file("pictures");
    std::filesystem::create_directories(folder);
    // Of these, 000009.jpg and 000007.JPG are removed, so the case of the extension does not
    // matter. 00001a.jpg stays because a letter breaks the number.
    for (const char* name : {"notes.txt", "000009.jpg", "00001a.jpg", "000007.JPG"}) touch(folder + "/" + name);
    const auto run = runJob(diskJob(recording, ExportKind::Jpg, scratch.path(), "pictures"));
    EXPECT_EQ(run->result, exporting::kExportComplete);
    // Question 15 is asked exactly once, for the existing folder.
    EXPECT_EQ(run->host.questions, std::vector<int>{15});
    // The five pictures become 000001 to 000005. Of the made-up files, only 00001a.jpg and
    // notes.txt remain.
    EXPECT_EQ(filesIn(folder),
              (std::vector<std::string>{"000001.jpg", "000002.jpg", "000003.jpg", "000004.jpg", "000005.jpg",
                                        "00001a.jpg", "notes.txt"}));
}

TEST(SaveJpg, NoToTheQuestionLeavesTheFolderAlone) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 5));
    const std::string folder = scratch.file("pictures");
    std::filesystem::create_directories(folder);
    touch(folder + "/000001.jpg", "old");
    // With answerYes false, the host declines the question about the existing folder.
    const auto run = runJob(diskJob(recording, ExportKind::Jpg, scratch.path(), "pictures"), {.answerYes = false});
    EXPECT_EQ(run->result, exporting::kExportDeclined);
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"000001.jpg"});
    // The old file keeps its three bytes, so nothing was written over it.
    EXPECT_EQ(exporttest::readWholeFile(folder + "/000001.jpg"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// A cancel removes exactly the pictures the export wrote; the folder and
// the operator's files stay.
TEST(SaveJpg, CancelRemovesThePicturesItWrote) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, recordingOf(352, 288, 20));
    const std::string folder = scratch.file("pictures");
    std::filesystem::create_directories(folder);
    touch(folder + "/notes.txt");
    const auto run =
        runJob(diskJob(recording, ExportKind::Jpg, scratch.path(), "pictures"), {.cancelAfterPictures = 8});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    // Only the made-up notes.txt remains.
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"notes.txt"});
    // The last progress-visibility report is false, so the progress display ends hidden.
    EXPECT_FALSE(run->reporter.progressShown.back());
}

}  // namespace
