// AVI exports of wide-format recordings of interleaved cameras, judged by
// ffprobe and ffmpeg: the chosen camera's pictures and sound alone, frame
// positions from the items' time values, where the walk starts, the stamp
// test of the audio records, the stream's shape by size code, the output
// file after a question, a failure, a cancel and at the size cap.
#include <QImage>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/export/ExportJudges.h"
#include "tests/export/WideTestSupport.h"
#include "tests/storage/TraceLines.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using exporting::ExportKind;
using namespace widetest;
using namespace exporttest;
using workertest::runJob;

// The time value of picture k as the media writer lists it: its camera's
// frame number at 8 pictures a second, in milliseconds.
int64_t listedTime(size_t k, size_t cameras) { return int64_t(k / cameras) * 1000 / 8; }

// The frame at 60 frames a second that a time this many milliseconds after
// the first picture's falls in.
int64_t frameAt60(int64_t milliseconds) { return milliseconds * 60 / 1000; }

// ---------------------------------------------------------------------------------------------
// The chosen camera.

// Three blocks of nine pictures, each with the audio record of the camera
// of its first picture (cameras 1, 2 and 3): camera 2 gives the frames of
// its own pictures at their times and the sound of the second block only,
// from that record's time on; camera 1 its frames and the first block's
// sound.
TEST(SaveAviWideDisk, KeepsOnlyTheChosenCamerasPicturesAndSound) {
    ScratchDir scratch;
    const mediawriter::Recording r = eightCameras(360, 240, 27, 9);
    const WideRecording recording = writeWideRecording(scratch, r);
    ASSERT_EQ(recording.written.blocks.size(), 3u);
    exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = 2;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    std::vector<int64_t> expected;
    for (const size_t k : picturesOf(recording.written, 2)) expected.push_back(frameAt60(listedTime(k, 8)));
    EXPECT_EQ(expected, (std::vector<int64_t>{0, 7, 15, 22}));
    EXPECT_EQ(framePositions(avi), expected);
    EXPECT_TRUE(carriesMuLawSound(avi, 7000, 1));
    // The record lies at picture 9's time, a frame time (125 ms) after
    // camera 2's first picture: silence until then.
    std::vector<uint8_t> sound(875, 0xFF);
    const std::vector<uint8_t> second = audioOf(recording, 1);
    sound.insert(sound.end(), second.begin(), second.end());
    EXPECT_EQ(aviSound(avi), sound);
    EXPECT_TRUE(decodesCleanly(avi));

    // The first frame shows camera 2's picture, not camera 1's before it.
    const auto frames = decodeFrames(avi, 720, 480);
    ASSERT_FALSE(frames.empty());
    const QSize frame(720, 480);
    const auto framed = [&](size_t k) {
        return bgrOf(recordedPicture(r, k).copy(0, 0, 352, 240).scaled(frame, Qt::IgnoreAspectRatio));
    };
    EXPECT_GT(psnr(frames[0], framed(1)), 24.0);
    EXPECT_GT(psnr(frames[0], framed(1)), psnr(frames[0], framed(0)) + 3.0);

    // Camera 1's only audio record is the first block's first item, before
    // the range's first picture and at its time: the sound of the range's
    // first block.
    job.SelChannel = 1;
    job.prefix = "camera1";
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
    EXPECT_EQ(probeStreams(scratch.file("camera1.avi")).size(), 2u);
    EXPECT_EQ(aviSound(scratch.file("camera1.avi")), audioOf(recording, 0));
    EXPECT_EQ(framePositions(scratch.file("camera1.avi")).size(), 4u);
}

// No camera is chosen: no frame is written, and an export that wrote no
// picture is no success; the file it made, a stream without a frame, goes.
TEST(SaveAviWideDisk, NoChosenCameraWritesNoFrame) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, eightCameras(360, 240, 18, 9));
    exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = 0;
    ASSERT_EQ(runJob(job)->result, exporting::kNoPictureExported);
    EXPECT_FALSE(workertest::fileExists(scratch.file("clip.avi")));
}

// A range from item 37 of its first block walks that block from item 37 and
// the next from its first item.
TEST(SaveAviWideDisk, ARangeFromItem37WalksLaterBlocksFromTheirFirstItem) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, eightCameras(360, 240, 96, 48));
    ASSERT_EQ(recording.written.blocks.size(), 2u);
    exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    workertest::setRange(job, recording.written, 36, 95);
    ASSERT_EQ(job.range.StartPicture, 37);
    job.SelChannel = 3;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
    // Camera 3's pictures from 42 on, its first in the second block being 50.
    std::vector<int64_t> expected;
    for (size_t k = 42; k < 96; k += 8) expected.push_back(frameAt60(listedTime(k, 8) - listedTime(42, 8)));
    EXPECT_EQ(framePositions(scratch.file("clip.avi")), expected);
}

// ---------------------------------------------------------------------------------------------
// Frame positions from the chosen camera's time values in milliseconds, at
// 60 frames a second.

struct PositionCase {
    const char* name;
    std::vector<int32_t> times;  // of camera 3's five pictures
    std::vector<int64_t> positions;
    friend void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }
};

const PositionCase kPositionCases[] = {
    {.name = "the_first_lies_at_0_and_one_2_seconds_later_at_120",
     .times = {5000, 7000, 9000, 11000, 13000},
     .positions = {0, 120, 240, 360, 480}},
    {.name = "pictures_125_ms_apart_lie_in_the_frames_their_times_fall_in",
     .times = {0, 125, 250, 375, 500},
     .positions = {0, 7, 15, 22, 30}},
    {.name = "a_time_not_after_the_last_written_frame_takes_the_next_frame",
     .times = {0, 100, 100, 40, 300},
     .positions = {0, 6, 7, 8, 18}},
    {.name = "a_gap_over_ten_minutes_shrinks_to_ten_minutes_of_frames",
     .times = {0, 1000, 1000 + 600000 + 7770, 1000 + 600000 + 7970, 1000 + 600000 + 8170},
     .positions = {0, 60, 36060, 36072, 36084}},
    {.name = "negative_times_count_from_the_first",
     .times = {-3000, -1000, 1000, 3000, 5000},
     .positions = {0, 120, 240, 360, 480}},
    {.name = "a_time_past_the_largest_value_takes_the_next_frame",
     .times = {2147483000, 2147483600, -2147483647 - 1, -2147483000, 2147483647},
     .positions = {0, 36, 37, 38, 39}},
};

class WideAviPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(WideAviPositions, FollowTheTimeValues) {
    const PositionCase& c = GetParam();
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, eightCameras(360, 240, 40, 0));
    ASSERT_EQ(recording.written.blocks.size(), 1u);
    const std::vector<size_t> pictures = picturesOf(recording.written, 3);
    ASSERT_EQ(pictures.size(), c.times.size());
    for (size_t n = 0; n < pictures.size(); ++n)
        setItemTime(recording, 0, listedPicture(recording.written, pictures[n]).item, c.times[n]);
    exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = 3;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
    EXPECT_EQ(framePositions(scratch.file("clip.avi")), c.positions);
}

INSTANTIATE_TEST_SUITE_P(SaveAviWideDisk, WideAviPositions, testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The stamp test of the audio records. One camera, four blocks of four
// pictures, each block's audio record first, half a second of sound from
// its block's first picture; the first picture's stamp, 1000, measures
// every record, so the first block's, stamped 1 as the media writer stamps
// it, is never taken. The records taken play at their own times.

struct StampCase {
    const char* name;
    std::vector<uint32_t> stamps;  // of the records of blocks 1, 2 and 3
    std::vector<size_t> taken;     // the blocks whose sound the file holds
    friend void PrintTo(const StampCase& c, std::ostream* out) { *out << c.name; }
};

const StampCase kStampCases[] = {
    {.name = "stamps_up_to_30_before_the_first_picture_are_taken", .stamps = {970, 1030, 1000}, .taken = {1, 2, 3}},
    {.name = "a_stamp_31_before_is_left_out", .stamps = {969, 1000, 1031}, .taken = {2, 3}},
    {.name = "an_unstamped_record_follows_only_a_taken_one", .stamps = {0, 1000, 0}, .taken = {2, 3}},
    {.name = "no_record_taken_gives_no_sound_stream", .stamps = {969, 900, 0}, .taken = {}},
};

class WideAviStamps : public testing::TestWithParam<StampCase> {};

TEST_P(WideAviStamps, DecideWhichSoundIsTaken) {
    const StampCase& c = GetParam();
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, workertest::withSound(oneCamera(360, 240, 16), 4));
    ASSERT_EQ(recording.written.blocks.size(), 4u);
    setPictureStamp(recording, 0, 1000);
    for (size_t b = 1; b <= 3; ++b) setAudioStamp(recording, b, c.stamps[b - 1]);
    ASSERT_EQ(runJob(wideJob(recording, ExportKind::Avi, scratch.path(), "clip"))->result, exporting::kExportComplete);
    std::vector<uint8_t> expected;
    for (const size_t b : c.taken) {
        expected.resize(b * 3500, 0xFF);
        const std::vector<uint8_t> sound = audioOf(recording, b);
        ASSERT_EQ(sound.size(), 3500u);
        expected.insert(expected.end(), sound.begin(), sound.end());
    }
    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(probeStreams(avi).size(), c.taken.empty() ? 1u : 2u);
    EXPECT_EQ(aviSound(avi), expected);
}

INSTANTIATE_TEST_SUITE_P(SaveAviWideDisk, WideAviStamps, testing::ValuesIn(kStampCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// An audio record an imager damaged. One camera, four blocks of four
// pictures, each block's audio record first: the third block's record lost
// is sound lost, silence in its place, the records after it at their own
// times and every frame where the clean export put it; the export says so
// rather than "complete". The JPEG files, which hold no sound, lose nothing.

struct DamagedRecordCase {
    const char* name;
    std::function<void(const std::string& image, uint64_t record, uint32_t sectors)> harm;
    friend void PrintTo(const DamagedRecordCase& c, std::ostream* out) { *out << c.name; }
};

const DamagedRecordCase kDamagedRecordCases[] = {
    {.name = "its_first_sector_zero_filled",
     .harm = [](const std::string& image, uint64_t record,
                uint32_t) { workertest::patchImage(image, record, std::vector<uint8_t>(512, 0)); }},
    {.name = "the_whole_record_zero_filled",
     .harm = [](const std::string& image, uint64_t record,
                uint32_t sectors) { workertest::patchImage(image, record, std::vector<uint8_t>(sectors * 512, 0)); }},
    {.name = "a_length_no_record_holds",
     .harm = [](const std::string& image, uint64_t record, uint32_t) {
         workertest::patchLe32(image, record + 8, 0x7FFFFFFF);
     }},
};

class WideAviDamagedRecord : public testing::TestWithParam<DamagedRecordCase> {};

TEST_P(WideAviDamagedRecord, IsSoundLostAndNoFrameMoves) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, workertest::withSound(oneCamera(360, 240, 16), 4));
    ASSERT_EQ(recording.written.blocks.size(), 4u);
    ASSERT_EQ(runJob(wideJob(recording, ExportKind::Avi, scratch.path(), "clean"))->result,
              exporting::kExportComplete);
    std::vector<uint8_t> expected = aviSound(scratch.file("clean.avi"));
    ASSERT_EQ(expected.size(), 4u * 3500u);
    std::fill(expected.begin() + 2 * 3500, expected.begin() + 3 * 3500, uint8_t{0xFF});

    const mediawriter::WrittenBlock& block = recording.written.blocks.at(2);
    GetParam().harm(recording.image, uint64_t(*block.audioSector) * 512, 1 + block.audioDataSectors);
    ASSERT_EQ(runJob(wideJob(recording, ExportKind::Avi, scratch.path(), "harmed"))->result,
              exporting::kBlocksLost);
    const std::string avi = scratch.file("harmed.avi");
    EXPECT_EQ(framePositions(avi), framePositions(scratch.file("clean.avi")));
    EXPECT_EQ(aviSound(avi), expected);
    EXPECT_TRUE(decodesCleanly(avi));

    EXPECT_EQ(runJob(wideJob(recording, ExportKind::Jpg, scratch.path(), "files"))->result,
              exporting::kExportComplete);
}

INSTANTIATE_TEST_SUITE_P(SaveAviWideDisk, WideAviDamagedRecord, testing::ValuesIn(kDamagedRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A camera's only audio record lost, on a wide disk and in a recording file
// of the NVR kind: eight cameras, three blocks of nine pictures, camera 2's
// one record the second block's. The video keeps its sound track, silence
// where the record's sound was and as long (the record's length is lost with
// it: up to the end of the sector its sound ended in), every frame where
// the clean export put it, and the export says the sound was lost.

enum class WideMedium { Disk, NvrFile };

struct OnlyRecordCase {
    const char* name;
    WideMedium medium;
    bool wholeRecord;  // zero-filled, or its first sector alone
    friend void PrintTo(const OnlyRecordCase& c, std::ostream* out) { *out << c.name; }
};

const OnlyRecordCase kOnlyRecordCases[] = {
    {.name = "on_a_disk_its_first_sector_zero_filled", .medium = WideMedium::Disk, .wholeRecord = false},
    {.name = "on_a_disk_the_whole_record_zero_filled", .medium = WideMedium::Disk, .wholeRecord = true},
    {.name = "in_an_nvr_file_its_first_sector_zero_filled", .medium = WideMedium::NvrFile, .wholeRecord = false},
    {.name = "in_an_nvr_file_the_whole_record_zero_filled", .medium = WideMedium::NvrFile, .wholeRecord = true},
};

class WideAviOnlyRecordLost : public testing::TestWithParam<OnlyRecordCase> {};

TEST_P(WideAviOnlyRecordLost, LeavesSilenceOfItsLength) {
    const OnlyRecordCase& c = GetParam();
    ScratchDir scratch;
    const mediawriter::Recording r = eightCameras(360, 240, 27, 9);
    std::optional<WideRecording> disk;
    std::string path = scratch.file("nvr.VOD");
    mediawriter::WrittenRecording written;
    if (c.medium == WideMedium::Disk) {
        disk = writeWideRecording(scratch, r);
        path = disk->image;
        written = disk->written;
    } else {
        written = mediawriter::writeVodFile(path, r, {.nvr = true});
    }
    ASSERT_EQ(written.blocks.size(), 3u);
    const auto aviInto = [&](const std::string& prefix) {
        if (!disk) return nvrFileJob(path, ExportKind::Avi, scratch.file(prefix));
        exporting::ExportJob job = wideJob(*disk, ExportKind::Avi, scratch.file(prefix), "clip");
        job.SelChannel = 2;
        return job;
    };
    for (const char* prefix : {"clean", "harmed"}) std::filesystem::create_directories(scratch.file(prefix));
    ASSERT_EQ(runJob(aviInto("clean"))->result, exporting::kExportComplete);
    const std::vector<uint8_t> clean = aviSound(scratch.file("clean/clip.avi"));
    ASSERT_GT(clean.size(), 875u);

    const mediawriter::WrittenBlock& block = written.blocks[1];
    const uint32_t sectors = c.wholeRecord ? 1 + block.audioDataSectors : 1;
    workertest::patchImage(path, uint64_t(*block.audioSector) * 512, std::vector<uint8_t>(sectors * 512, 0));
    TraceLines trace;
    ASSERT_EQ(runJob(aviInto("harmed"))->result, exporting::kBlocksLost);
    EXPECT_NE(trace.text.find("the sound at sector " + std::to_string(*block.audioSector)), std::string::npos)
        << trace.text;

    const std::string avi = scratch.file("harmed/clip.avi");
    EXPECT_EQ(framePositions(avi), framePositions(scratch.file("clean/clip.avi")));
    EXPECT_TRUE(decodesCleanly(avi));
    EXPECT_TRUE(carriesMuLawSound(avi, 7000, 1));
    const std::vector<uint8_t> sound = aviSound(avi);
    EXPECT_GE(sound.size(), clean.size());
    EXPECT_LT(sound.size(), clean.size() + 512);
    EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](uint8_t s) { return s == 0xFF; }))
        << "the lost record's sound is not silence";
}

INSTANTIATE_TEST_SUITE_P(SaveAviWideDisk, WideAviOnlyRecordLost, testing::ValuesIn(kOnlyRecordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The stream's shape by the first picture's size code, and the part of the
// picture each frame shows.

struct ShapeCase {
    const char* name;
    uint16_t width, height;  // of the recorded pictures
    bool size720 = true;
    StreamShape shape;
    QSize source;  // the part of the picture a frame shows
    friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }
};

const ShapeCase kShapeCases[] = {
    {.name = "ntsc_360x240_to_720x480_at_60",
     .width = 360,
     .height = 240,
     .shape = {720, 480, "60/1"},
     .source = {352, 240}},
    {.name = "ntsc_360x224_to_720x448_at_60",
     .width = 360,
     .height = 224,
     .shape = {720, 448, "60/1"},
     .source = {352, 224}},
    {.name = "pal_360x272_to_720x544_at_60",
     .width = 360,
     .height = 272,
     .shape = {720, 544, "60/1"},
     .source = {352, 272}},
    {.name = "pal_720x288_small_to_352x288_at_50",
     .width = 720,
     .height = 288,
     .size720 = false,
     .shape = {352, 288, "50/1"},
     .source = {720, 288}},
    {.name = "pal_720x576_stays_at_60", .width = 720, .height = 576, .shape = {720, 576, "60/1"}, .source = {720, 576}},
};

class WideAviShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(WideAviShapes, FollowTheFirstPicture) {
    const ShapeCase& c = GetParam();
    ScratchDir scratch;
    const mediawriter::Recording r = oneCamera(c.width, c.height, 3);
    const WideRecording recording = writeWideRecording(scratch, r);
    exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    job.size720 = c.size720;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    const StreamShape shape = videoShape(avi);
    EXPECT_EQ(shape, c.shape);
    const auto frames = decodeFrames(avi, shape.width, shape.height);
    ASSERT_EQ(frames.size(), 3u);
    const QSize frame(shape.width, shape.height);
    const QImage picture = recordedPicture(r, 0);
    const double right = psnr(frames[0], bgrOf(picture.copy(QRect({0, 0}, c.source)).scaled(frame)));
    EXPECT_GT(right, 24.0);
    // The 360-wide pictures lose their rightmost columns rather than being squeezed.
    if (c.source.width() < c.width) {
        EXPECT_GT(right, psnr(frames[0], bgrOf(picture.scaled(frame))) + 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveAviWideDisk, WideAviShapes, testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The output file.

// The question before an existing file leaves the Save button alone; No
// keeps the file as it was, Yes replaces it.
TEST(SaveAviWideDisk, AnExistingFileIsReplacedOnlyAfterYes) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, oneCamera(360, 240, 3));
    const std::string avi = scratch.file("clip.avi");
    std::FILE* old = std::fopen(avi.c_str(), "w");
    std::fputs("old", old);
    std::fclose(old);
    const exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");

    const auto no = runJob(job, {.answerYes = false});
    EXPECT_EQ(no->result, exporting::kExportDeclined);
    EXPECT_EQ(no->host.questions, std::vector<int>{3});
    EXPECT_TRUE(no->reporter.saveEnabled.empty());
    EXPECT_EQ(readWholeFile(avi), (std::vector<uint8_t>{'o', 'l', 'd'}));

    const auto yes = runJob(job);
    EXPECT_EQ(yes->result, exporting::kExportComplete);
    EXPECT_TRUE(yes->reporter.saveEnabled.empty());
    EXPECT_EQ(framePositions(avi).size(), 3u);
}

// A write the file system refuses ends the export with code 6 and takes the
// file away. The limit on file sizes stops the file at a third of what the
// export writes.
TEST(SaveAviWideDisk, ARefusedWriteLeavesNoFile) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, oneCamera(720, 576, 8));
    const exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 128 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto run = runJob(job);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(run->result, exporting::kAviSetupFailed);
    EXPECT_EQ(workertest::filesIn(scratch.path()), std::vector<std::string>{"diskwide.img"});
}

// A cancel keeps the frames written before it.
TEST(SaveAviWideDisk, ACancelKeepsTheFile) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, eightCameras(360, 240, 40, 0));
    const exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    const auto run = runJob(job, {.cancelAtSector = listedPicture(recording.written, 16).sector});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    EXPECT_FALSE(run->reporter.progressShown.back());
    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(framePositions(avi), (std::vector<int64_t>{0, 7, 15}));
    EXPECT_TRUE(decodesCleanly(avi));
}

// At the size cap the export goes on in numbered parts, each playable.
TEST(SaveAviWideDisk, ALongExportSplitsAtTheSizeCap) {
    ScratchDir scratch;
    const WideRecording recording = writeWideRecording(scratch, eightCameras(360, 240, 48, 0));
    const exporting::ExportJob job = wideJob(recording, ExportKind::Avi, scratch.path(), "clip");
    workertest::RunOptions options;
    options.services.aviPartCapBytes = 150 * 1024;
    const auto run = runJob(job, options);
    ASSERT_EQ(run->result, exporting::kExportComplete);
    EXPECT_FALSE(workertest::fileExists(scratch.file("clip.avi")));
    const std::vector<std::string> parts = aviParts(scratch.file("clip"));
    size_t frames = 0;
    for (const std::string& part : parts) {
        EXPECT_TRUE(decodesCleanly(part)) << part;
        frames += framePositions(part).size();
    }
    EXPECT_GE(parts.size(), 2u);
    EXPECT_EQ(frames, 6u);
}

}  // namespace
