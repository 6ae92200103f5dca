// The run every export goes through, seen from the dialog through a fake
// host: the overwrite question, cancel, an empty range, an unreadable start,
// and the low-space stop, each with the result the end handler gets and
// what is left on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/export/ExportJudges.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;
using namespace workertest;

// Five blocks of eight 352 x 288 field pictures with sound.
mediawriter::Recording fiveBlocks() {
    mediawriter::Recording r;
    r.pictures = 40;
    r.picturesPerBlock = 8;
    r.audio = true;
    return r;
}

// Small frames keep the runs short.
exporting::ExportJob smallAviJob(const DiskRecording& recording, const std::string& folder) {
    exporting::ExportJob job = diskJob(recording, ExportKind::Avi, folder, "clip");
    job.size720 = false;
    return job;
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExportRun, DecliningTheQuestionKeepsTheFileAndWritesNothing) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fiveBlocks());
    const std::string out = scratch.path() + "/out";
    std::filesystem::create_directories(out);
    writeText(out + "/clip.avi", "keep");

    const auto run = runJob(diskJob(recording, ExportKind::Avi, out, "clip"), {.answerYes = false});
    EXPECT_EQ(run->result, exporting::kExportDeclined);
    EXPECT_EQ(run->host.questions, std::vector<int>{3});
    EXPECT_EQ(run->reporter.saveEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(readText(out + "/clip.avi"), "keep");
    EXPECT_EQ(filesIn(out), std::vector<std::string>{"clip.avi"});
}

TEST(ExportRun, YesReplacesTheFile) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fiveBlocks());
    writeText(scratch.file("clip.avi"), "old");
    const auto run = runJob(smallAviJob(recording, scratch.path()));
    EXPECT_EQ(run->result, exporting::kExportComplete);
    EXPECT_EQ(run->host.questions, std::vector<int>{3});
    EXPECT_EQ(exporttest::probePackets(scratch.file("clip.avi"), "v").size(), 40u);
}

// A cancel request ends the walk at the next picture: result 13, the
// progress hidden, and the frames so far in a file that plays. The search
// for the first picture reads it once before the walk does.
TEST(ExportRun, CancelKeepsAPlayableAviOfThePicturesBefore) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fiveBlocks());
    const auto run = runJob(smallAviJob(recording, scratch.path()), {.cancelAfterPictures = 12});
    EXPECT_EQ(run->result, exporting::kExportCancelled);
    EXPECT_EQ(run->reporter.telemetry.size(), 12u);
    EXPECT_FALSE(run->reporter.progressShown.back());
    const std::string avi = scratch.file("clip.avi");
    const auto streams = exporttest::probeStreams(avi);
    ASSERT_FALSE(streams.empty());
    EXPECT_EQ(streams[0].codecName, "msvideo1");
    EXPECT_EQ(exporttest::framePositions(avi).size(), 11u);
    EXPECT_EQ(exporttest::runTool("ffmpeg -v error -xerror -i " + exporttest::quoted(avi) + " -f null -").exitCode, 0);
}

struct EmptyRangeCase {
    const char* name;
    ExportKind kind;
    const char* output;  // what the export made, gone again
    friend void PrintTo(const EmptyRangeCase& c, std::ostream* out) { *out << c.name; }
};

class EmptyRange : public testing::TestWithParam<EmptyRangeCase> {};

// An end block below the start block walks nothing: no picture, and an
// export that wrote none is no success (text 5). What it made holds no
// picture and goes again.
TEST_P(EmptyRange, WritesNothingAndIsNoSuccess) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fiveBlocks());
    exporting::ExportJob job = diskJob(recording, GetParam().kind, scratch.path() + "/out", "clip");
    std::filesystem::create_directories(job.path);
    job.range.StartBlock = 2;
    job.range.StartPicture = 1;
    job.range.EndBlock = 1;
    const auto run = runJob(job);
    EXPECT_EQ(run->result, exporting::kNoPictureExported);
    EXPECT_EQ(filesIn(job.path), std::vector<std::string>{}) << GetParam().output << " is left";
}

INSTANTIATE_TEST_SUITE_P(ExportRun, EmptyRange,
                         testing::Values(EmptyRangeCase{"Avi", ExportKind::Avi, "clip.avi"},
                                         EmptyRangeCase{"Jpg", ExportKind::Jpg, "clip"}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnreadableStart : public testing::TestWithParam<ExportKind> {};

// A start block past the recording's end has no header: code 5 before
// anything is made.
TEST_P(UnreadableStart, GivesCode5AndNoOutput) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fiveBlocks());
    exporting::ExportJob job = diskJob(recording, GetParam(), scratch.path() + "/out", "clip");
    std::filesystem::create_directories(job.path);
    job.range.StartBlock = 40;
    job.range.EndBlock = 41;
    const auto run = runJob(job);
    EXPECT_EQ(run->result, exporting::kStartHeaderUnreadable);
    EXPECT_TRUE(filesIn(job.path).empty());
}

INSTANTIATE_TEST_SUITE_P(ExportRun, UnreadableStart, testing::Values(ExportKind::Avi, ExportKind::Jpg), exportKindName);

// The disk runs low after the second block: one message, the batch ends,
// the export stops with 16 and what it wrote plays.
TEST(ExportRun, LowSpaceStopsOnceWithItsOwnMessage) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, fiveBlocks());
    exporting::ExportJob job = smallAviJob(recording, scratch.path());
    job.batch = {.running = true, .BatchIndex = 0, .BatchCount = 3, .BatchFolder = scratch.file("batch")};
    int probes = 0;
    RunOptions options;
    options.services.freeSpace = [&probes](const std::string&) -> std::optional<uint64_t> {
        return ++probes < 2 ? uint64_t(1) << 40 : 25599 * exporting::kSpaceUnitBytes;
    };
    const auto run = runJob(job, options);
    EXPECT_EQ(run->result, exporting::kFreeSpaceExhausted);
    EXPECT_EQ(run->host.spaceMessages, 1);
    EXPECT_EQ(run->reporter.batchEnds, 1);
    EXPECT_EQ(probes, 2);
    const std::string avi = scratch.file("batch0001.avi");
    EXPECT_EQ(exporttest::framePositions(avi).size(), 16u);
}

}  // namespace
