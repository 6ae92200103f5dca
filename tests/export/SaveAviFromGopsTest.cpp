// AVI exports of MPEG-4 recordings made of xvidcore's groups, on a disk and
// in a recording file, judged by ffprobe and ffmpeg: the stream's size and
// rate and the frames' positions by the groups' picture rate, each group's
// sound once and as stored, what a frame is made of against the group's
// frames as ffmpeg decodes them, parts at the size cap, and the results of
// the paths that end an export early.
#include <QImage>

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
using workertest::runJob;

// Builds the expected frame timestamps k times step for k from 0 to count minus 1, so step 2 and
// count 3 give {0, 2, 4}, which is what the cancel test expects; a count of 0 gives an empty list.
std::vector<int64_t> positionsEvery(int step, size_t count) {
    std::vector<int64_t> positions;
    for (size_t k = 0; k < count; ++k) positions.push_back(int64_t(k) * step);
    return positions;
}

// ---------------------------------------------------------------------------------------------
// The stream's size and rate, and where the frames lie.

struct PositionCase {
    const char* name;
    GroupsShape shape;
    std::optional<uint8_t> rateByte = std::nullopt;  // stored in every group in place of the shape's
    Where where = Where::Disk;
    // Copied onto job.size720 after groupsJob has built the job; only the half-height PAL case
    // clears it, and that case expects a 352 by 288 stream.
    bool size720 = true;
    // Compared whole against videoShape of the written AVI: width, height and the rate string,
    // such as "30/1".
    StreamShape stream;
    int step;  // frames a picture stands for
    // Lets gtest print a failing case by its name rather than dumping the struct's bytes.
    friend void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }
};

// Each case's expected positions are groups times framesPerGroup timestamps spaced by step.
// Against a 30/1 stream, 15 a second gives 2 and 7 a second gives 4. A rate byte of 0 and a rate
// of 60, above the stream's, both give 1, so no two frames ever share a position.
const PositionCase kPositionCases[] = {
    {.name = "ntsc_groups_at_15_a_second_lie_2_apart",
     .shape = {.framesPerSecond = 15},
     .stream = {720, 480, "30/1"},
     .step = 2},
    {.name = "ntsc_groups_at_7_a_second_lie_4_apart",
     .shape = {.framesPerSecond = 7},
     .stream = {720, 480, "30/1"},
     .step = 4},
    {.name = "a_rate_byte_of_0_takes_every_frame",
     .shape = {.framesPerSecond = 15},
     .rateByte = 0,
     .stream = {720, 480, "30/1"},
     .step = 1},
    {.name = "a_rate_above_the_streams_still_moves_on_by_one",
     .shape = {.framesPerSecond = 60},
     .stream = {720, 480, "30/1"},
     .step = 1},
    {.name = "pal_groups_at_10_a_second_in_a_recording_file_lie_2_apart",
     .shape = {.height = 576, .framesPerSecond = 10},
     .where = Where::File,
     .stream = {720, 576, "25/1"},
     .step = 2},
    {.name = "half_height_pal_groups_at_the_small_size",
     .shape = {.height = 288, .framesPerSecond = 25},
     .size720 = false,
     .stream = {352, 288, "25/1"},
     .step = 1},
    {.name = "half_height_ntsc_groups_in_a_recording_file",
     .shape = {.height = 240, .framesPerSecond = 30},
     .where = Where::File,
     .stream = {720, 480, "30/1"},
     .step = 1},
};

// Holds no state; every instance takes one PositionCase from kPositionCases.
class GopsAviPositions : public testing::TestWithParam<PositionCase> {};

TEST_P(GopsAviPositions, FollowTheGroupsPictureRate) {
    const PositionCase& c = GetParam();
    const ScratchDir scratch;
    mediawriter::Recording recording = groupRecording(c.shape);
    // The override is written into each group after the recording is built and before it is
    // written. The expected count below uses only groups and framesPerGroup, so the override can
    // change the spacing but not the number of frames.
    if (c.rateByte)
        for (size_t g = 0; g < recording.mpeg4Groups.size(); ++g) setGroupRate(recording, g, *c.rateByte);
    // c.where decides whether the groups go to a disk or a recording file; the returned source is
    // what groupsJob and setRange read.
    const GroupSource source = writeGroups(scratch, recording, c.where);
    exporting::ExportJob job = groupsJob(source, ExportKind::Avi, scratch.path(), "clip");
    job.size720 = c.size720;
    // ASSERT rather than EXPECT, so the probes below never run on a file the export did not
    // finish.
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(videoShape(avi), c.stream);
    // Every frame of every group must appear, each step positions after the last, starting at 0.
    EXPECT_EQ(framePositions(avi), positionsEvery(c.step, size_t(c.shape.groups * c.shape.framesPerGroup)));
    EXPECT_TRUE(decodesCleanly(avi));
}

// Names each instance after its case; gtest needs these names to be unique and made of letters,
// digits and underscores, which every name here keeps to.
INSTANTIATE_TEST_SUITE_P(SaveAviFromGops, GopsAviPositions, testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Each group's sound once, byte for byte, and the frames of the groups
// that read without a gap where a lost group's second holds no more.

constexpr int kSoundGroups = 5;  // two to a block: items 0 and 1 of blocks 0 and 1, item 0 of block 2

// firstGroup and lastGroup are inclusive indexes into recording.mpeg4Groups and are handed to
// setRange; broken is the index of the one group whose tag is removed.
struct SoundCase {
    const char* name;
    Where where = Where::Disk;
    size_t firstGroup = 0;
    size_t lastGroup = kSoundGroups - 1;
    std::optional<size_t> broken = std::nullopt;
    friend void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }
};

// Cases that set no range export all kSoundGroups groups, from 0 through 4.
const SoundCase kSoundCases[] = {
    {.name = "every_group_of_the_recording"},
    {.name = "a_range_inside_one_group", .firstGroup = 3, .lastGroup = 3},
    {.name = "a_range_from_a_later_item_across_blocks_in_a_file",
     .where = Where::File,
     .firstGroup = 1,
     .lastGroup = 3},
    // A group whose first sector carries no group tag is lost (text 5); the
    // groups lie within one second, so the next one's time puts it, and its
    // sound, where the lost one was.
    {.name = "a_group_without_its_tag_is_lost_within_its_second", .broken = 2},
    {.name = "a_first_group_without_its_tag_is_lost", .where = Where::File, .broken = 0},
};

class GopsAviSound : public testing::TestWithParam<SoundCase> {};

TEST_P(GopsAviSound, HoldsEachGroupsSoundOnce) {
    const SoundCase& c = GetParam();
    const ScratchDir scratch;
    // 15 a second under the 30/1 stream of the default shape gives the step of 2 that the position
    // check below uses.
    const GroupsShape groups{.framesPerSecond = 15, .groups = kSoundGroups};
    mediawriter::Recording recording = groupRecording(groups);
    // The group is broken before it is written, so the source on disk or in the file already lacks
    // its tag.
    if (c.broken) breakGroup(recording, *c.broken);
    const GroupSource source = writeGroups(scratch, recording, c.where);
    exporting::ExportJob job = groupsJob(source, ExportKind::Avi, scratch.path(), "clip");
    workertest::setRange(job, source.written(), c.firstGroup, c.lastGroup);
    // A lost group changes the result to kBlocksLost, but the export still writes the groups that
    // read, which the checks below rely on.
    ASSERT_EQ(runJob(job)->result, c.broken ? exporting::kBlocksLost : exporting::kExportComplete);

    std::vector<uint8_t> sound;
    size_t decodedGroups = 0;
    // Builds the expected sound by joining each readable group's audio in range order. When broken
    // is empty, g == c.broken is false for every g, so no group is skipped.
    for (size_t g = c.firstGroup; g <= c.lastGroup; ++g) {
        if (g == c.broken) continue;
        const std::vector<uint8_t> part = groupAudio(recording.mpeg4Groups[g]);
        sound.insert(sound.end(), part.begin(), part.end());
        ++decodedGroups;
    }
    const std::string avi = scratch.file("clip.avi");
    // The lost group's frames leave no hole. With group 2 broken over all five groups, four groups
    // are decoded, and their frames lie 2 apart from 0 with no gap where group 2 was.
    EXPECT_EQ(framePositions(avi), positionsEvery(2, decodedGroups * size_t(groups.framesPerGroup)));
    EXPECT_TRUE(carriesMuLawSound(avi, 7300, 1));
    // Byte-for-byte equality fails if any group's sound is repeated, dropped, reordered or
    // re-encoded.
    EXPECT_EQ(aviSound(avi), sound);
}

INSTANTIATE_TEST_SUITE_P(SaveAviFromGops, GopsAviSound, testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With audio off, the AVI must hold exactly one stream, and that stream must be video.
TEST(SaveAviFromGops, ARecordingWithoutSoundGivesAVideoAlone) {
    const ScratchDir scratch;
    const GroupSource source = writeGroups(scratch, groupRecording({.audio = false}), Where::Disk);
    ASSERT_EQ(runJob(groupsJob(source, ExportKind::Avi, scratch.path(), "clip"))->result, exporting::kExportComplete);
    const auto streams = probeStreams(scratch.file("clip.avi"));
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].codecType, "video");
}

// ---------------------------------------------------------------------------------------------
// What a frame is made of: the first frame against the group's first frame
// composed by hand, and against what a wrong composition would give.

struct FrameCase {
    const char* name;
    GroupsShape shape;
    // Copied onto job.SelChannel. The cases try 0, quarters 2 and 3, 1 on a half-height frame, and
    // 5, which is above 4.
    int32_t selChannel = 0;
    bool size720 = true;
    int32_t osdOn = 0;
    QSize output;
    // Both functions map the group's first decoded frame to an image at the output size: what the
    // export should write, and a nearby composition it must not.
    std::function<QImage(const QImage& frame)> expected;
    std::function<QImage(const QImage& frame)> wrong;
    QRect compared = {};  // of the output; empty: all of it
    friend void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }
};

// Crops the top 12 rows across the full width, then scales the rest to the output size. This is
// what every case expects when no quarter is chosen.
QImage withoutMarkLines(const QImage& frame, QSize output) {
    return scaledPart(frame, edges(0, 12, frame.width(), frame.height()), output);
}

// Each case pairs the intended composition with a near miss built from the same frame: the
// uncropped frame, the wrong quarter, a quarter off by the seam, or the other date order.
const FrameCase kFrameCases[] = {
    {.name = "the_whole_frame_loses_its_top_12_lines",
     .shape = {},
     .output = {720, 480},
     .expected =
         [](const QImage& f) {
             return withoutMarkLines(f, {720, 480});
         },
     .wrong = [](const QImage& f) { return f; }},
    {.name = "channel_3_is_the_lower_left_quarter_without_its_seams",
     .shape = {},
     .selChannel = 3,
     .output = {720, 480},
     .expected =
         [](const QImage& f) {
             // Channel 3 takes columns 0 to 352 and rows 240 to 478 of the 720 by 480 frame,
             // leaving out the seam columns and rows. The near miss is the upper-right quarter.
             return scaledPart(f, edges(0, 240, 352, 478), {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             return scaledPart(f, edges(360, 0, 712, 238), {720, 480});
         }},
    {.name = "a_pal_channel_2_quarter_360_columns_in_fills_the_small_size",
     .shape = {.height = 576},
     .selChannel = 2,
     .size720 = false,
     .output = {352, 288},
     .expected =
         [](const QImage& f) {
             // QRect takes x, y, width and height, so the near miss starts at column 352 rather
             // than 360: the same quarter shifted onto the seam.
             return scaledPart(f, edges(360, 2, 712, 288), {352, 288});
         },
     .wrong =
         [](const QImage& f) {
             return scaledPart(f, QRect(352, 0, 352, 288), {352, 288});
         }},
    {.name = "a_half_height_frame_has_no_quarters",
     .shape = {.height = 240},
     .selChannel = 1,
     .output = {720, 480},
     .expected =
         [](const QImage& f) {
             // At a height of 240 the frame has no quarters, so channel 1 is ignored and the whole
             // frame is cropped as usual.
             return withoutMarkLines(f, {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             return scaledPart(f, edges(0, 0, 352, 118), {720, 480});
         }},
    {.name = "a_channel_above_4_has_no_quarter",
     .shape = {},
     .selChannel = 5,
     .output = {720, 480},
     .expected =
         [](const QImage& f) {
             // Channel 5 falls back to the whole frame; the near miss is the upper-left quarter.
             return withoutMarkLines(f, {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             return scaledPart(f, edges(0, 0, 352, 238), {720, 480});
         }},
    {.name = "an_ntsc_stamp_puts_the_month_first",
     .shape = {},
     .osdOn = 1,
     .output = {720, 480},
     .expected =
         [](const QImage& f) {
             // With osdOn set on an NTSC frame, only kStampArea is compared, and the stamp there
             // must put the month first.
             return stamped(withoutMarkLines(f, {720, 480}), kMonthFirstTime);
         },
     .wrong =
         [](const QImage& f) {
             return stamped(withoutMarkLines(f, {720, 480}), kDayFirstTime);
         },
     .compared = kStampArea},
    {.name = "a_pal_stamp_puts_the_day_first",
     .shape = {.height = 576},
     .osdOn = 1,
     .output = {720, 576},
     .expected =
         [](const QImage& f) {
             return stamped(withoutMarkLines(f, {720, 576}), kDayFirstTime);
         },
     .wrong =
         [](const QImage& f) {
             return stamped(withoutMarkLines(f, {720, 576}), kMonthFirstTime);
         },
     .compared = kStampArea},
    {.name = "no_stamp_while_the_overlay_is_off",
     .shape = {},
     .output = {720, 480},
     .expected =
         [](const QImage& f) {
             // With osdOn left at 0, the stamp area must hold the cropped frame alone; a
             // month-first stamp there is the near miss.
             return withoutMarkLines(f, {720, 480});
         },
     .wrong =
         [](const QImage& f) {
             return stamped(withoutMarkLines(f, {720, 480}), kMonthFirstTime);
         },
     .compared = kStampArea},
};

class GopsAviFrames : public testing::TestWithParam<FrameCase> {};

TEST_P(GopsAviFrames, AreComposedFromTheGroupsFrames) {
    const FrameCase& c = GetParam();
    const ScratchDir scratch;
    GroupsShape shape = c.shape;
    // One group of two frames keeps the run short; only the first written frame is compared.
    shape.groups = 1;
    shape.framesPerGroup = 2;
    const mediawriter::Recording recording = groupRecording(shape);
    const GroupSource source = writeGroups(scratch, recording, Where::Disk);
    exporting::ExportJob job = groupsJob(source, ExportKind::Avi, scratch.path(), "clip");
    job.SelChannel = c.selChannel;
    job.size720 = c.size720;
    job.OsdOn = c.osdOn;
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);

    // The source frames are decoded at the group's own size, while the AVI is decoded at the
    // output size the case expects.
    const std::vector<QImage> frames = groupFrames(recording.mpeg4Groups[0], shape.width, shape.height);
    ASSERT_FALSE(frames.empty());
    const auto written = decodeFrames(scratch.file("clip.avi"), c.output.width(), c.output.height());
    ASSERT_FALSE(written.empty());
    // imageOfBgr turns the decoded bytes into a QImage so they can be compared with the composed
    // images.
    expectComposedAs(imageOfBgr(written[0], c.output.width(), c.output.height()), c.expected(frames[0]),
                     c.wrong(frames[0]), c.compared);
}

INSTANTIATE_TEST_SUITE_P(SaveAviFromGops, GopsAviFrames, testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Parts at the size cap: every frame and the whole sound, spread over the parts.

TEST(SaveAviFromGops, SplitsIntoPartsAtTheSizeCap) {
    const ScratchDir scratch;
    const mediawriter::Recording recording = groupRecording({.groups = 4});
    const GroupSource source = writeGroups(scratch, recording, Where::Disk);
    const exporting::ExportJob job = groupsJob(source, ExportKind::Avi, scratch.path(), "clip");
    ASSERT_EQ(runJob(job)->result, exporting::kExportComplete);
    // The first run only measures the unsplit size. The file is then removed so the second run
    // starts without clip.avi and the check that clip.avi is absent afterwards means something.
    const uint64_t whole = std::filesystem::file_size(scratch.file("clip.avi"));
    std::filesystem::remove(scratch.file("clip.avi"));

    workertest::RunOptions options;
    // A cap of a third of the whole size forces at least three parts.
    options.services.aviPartCapBytes = whole / 3;
    ASSERT_EQ(runJob(job, options)->result, exporting::kExportComplete);
    EXPECT_FALSE(workertest::fileExists(scratch.file("clip.avi")));
    // The parts are taken in the order aviParts returns, and their sound is joined in that order.
    const std::vector<std::string> parts = aviParts(scratch.file("clip"));
    size_t frames = 0;
    std::vector<uint8_t> sound;
    for (const std::string& part : parts) {
        EXPECT_LE(std::filesystem::file_size(part), whole / 3) << part;
        EXPECT_TRUE(decodesCleanly(part)) << part;
        frames += framePositions(part).size();
        const std::vector<uint8_t> partSound = aviSound(part);
        sound.insert(sound.end(), partSound.begin(), partSound.end());
    }
    EXPECT_GE(parts.size(), 3u);
    // Four groups of three frames each make 12 frames, all present across the parts.
    EXPECT_EQ(frames, 12u);
    std::vector<uint8_t> expected;
    for (const auto& group : recording.mpeg4Groups) {
        const std::vector<uint8_t> part = groupAudio(group);
        expected.insert(expected.end(), part.begin(), part.end());
    }
    // Equal to the recording's whole sound, so no bytes are lost or repeated at a part boundary.
    EXPECT_EQ(sound, expected);
}

// ---------------------------------------------------------------------------------------------
// The paths that end an export before its range does.

struct ResultCase {
    const char* name;
    bool existingFile = false;
    bool answerYes = true;
    std::optional<int32_t> startBlock = std::nullopt;
    bool everyGroupBroken = false;
    std::optional<QSize> groupSize = std::nullopt;
    bool lowSpace = false;
    int32_t result;
    size_t framesWritten = 0;  // clip.avi plays with these frames; 0: no AVI written
    // The ids of the questions the host was asked, in order; only the overwrite cases expect one.
    std::vector<int> questions = {};
    int spaceMessages = 0;
    friend void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }
};

// framesWritten follows the default recording. Replacing the file writes all 9 frames, and low
// space stops after the first block, whose two groups hold 6 frames.
const ResultCase kResultCases[] = {
    {.name = "declining_to_overwrite_keeps_the_file",
     .existingFile = true,
     .answerYes = false,
     .result = exporting::kExportDeclined,
     .questions = {3}},
    {.name = "yes_replaces_the_file",
     .existingFile = true,
     .result = exporting::kExportComplete,
     .framesWritten = 9,
     .questions = {3}},
    {.name = "an_unreadable_start_header_gives_5", .startBlock = 40, .result = exporting::kStartHeaderUnreadable},
    // No group carries its tag: nothing of the range can be read.
    {.name = "a_range_without_a_group_that_reads_gives_5",
     .everyGroupBroken = true,
     .result = exporting::kNoPictureExported},
    {.name = "a_range_of_groups_of_no_size_a_video_has_gives_6",
     .groupSize = QSize(352, 288),
     .result = exporting::kAviSetupFailed},
    {.name = "low_free_space_stops_after_the_first_block",
     .lowSpace = true,
     .result = exporting::kFreeSpaceExhausted,
     .framesWritten = 6,
     .spaceMessages = 1},
};

class GopsAviResults : public testing::TestWithParam<ResultCase> {};

TEST_P(GopsAviResults, EndTheExport) {
    const ResultCase& c = GetParam();
    const ScratchDir scratch;
    // Only the setup-failure case gives the groups a size of 352 by 288; every other case uses the
    // default shape.
    mediawriter::Recording recording =
        c.groupSize ? groupRecording({.width = c.groupSize->width(), .height = c.groupSize->height()})
                    : groupRecording({});
    if (c.everyGroupBroken)
        for (size_t g = 0; g < recording.mpeg4Groups.size(); ++g) breakGroup(recording, g);
    const GroupSource source = writeGroups(scratch, recording, Where::Disk);
    exporting::ExportJob job = groupsJob(source, ExportKind::Avi, scratch.path(), "clip");
    // Block 40 is set directly on the range to reach the start-header failure.
    if (c.startBlock) job.range.StartBlock = *c.startBlock;
    const std::string avi = scratch.file("clip.avi");
    // The file is written first so a declined run can be checked byte for byte.
    if (c.existingFile) std::ofstream(avi) << "kept";

    workertest::RunOptions options;
    options.answerYes = c.answerYes;
    // Free space is reported as 4096 bytes for any path, which stops the export after its first
    // block and raises one space message.
    if (c.lowSpace) options.services.freeSpace = [](const std::string&) { return std::optional<uint64_t>(4096); };
    const auto run = runJob(job, options);
    EXPECT_EQ(run->result, c.result);
    EXPECT_EQ(run->host.questions, c.questions);
    EXPECT_EQ(run->host.spaceMessages, c.spaceMessages);
    // Three outcomes are checked: a playable AVI with an exact frame count, the untouched earlier
    // file, or no file at all.
    if (c.framesWritten > 0) {
        EXPECT_TRUE(decodesCleanly(avi));
        EXPECT_EQ(framePositions(avi).size(), c.framesWritten);
    } else if (c.existingFile) {
        EXPECT_EQ(readWholeFile(avi), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
    } else {
        EXPECT_FALSE(workertest::fileExists(avi));
    }
    if (!c.questions.empty()) {
        // While the overwrite question is open, saving is disabled and then re-enabled, and the
        // reporter records this as false, then true.
        EXPECT_EQ(run->reporter.saveEnabled, std::vector<bool>({false, true}));
    }
}

INSTANTIATE_TEST_SUITE_P(SaveAviFromGops, GopsAviResults, testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancelled export keeps what it wrote: the groups before the request.
TEST(SaveAviFromGops, CancelKeepsTheFramesWritten) {
    const ScratchDir scratch;
    const GroupSource source = writeGroups(scratch, groupRecording({.groups = 4}), Where::File);
    // The request comes with the first progress report.
    const auto run = runJob(groupsJob(source, ExportKind::Avi, scratch.path(), "clip"), {.cancelAtPercent = 0});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    const std::string avi = scratch.file("clip.avi");
    EXPECT_TRUE(decodesCleanly(avi));
    // The first group's three frames lie 2 apart, giving {0, 2, 4}.
    EXPECT_EQ(framePositions(avi), positionsEvery(2, 3));
}

}  // namespace
