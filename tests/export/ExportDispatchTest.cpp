// Every kind of output the worker makes, of every family's walk: a small
// recording of the family exported as each row of the output kinds, judged
// by what it leaves (the files the row names, as many as the recording has
// pictures, each one that decodes; the AVI's frames; the blocks copied
// whole). RAW runs nothing on a 5802-family disk or in File Mode, and leaves
// no result.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>

#include "export/OutputKinds.h"
#include "tests/export/Disk5802TestSupport.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/Mpeg4ExportSupport.h"
#include "tests/export/WideTestSupport.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;

constexpr uint64_t kBlockBytes = 2097152;

// A recording of a family written for one export, and what the export of it
// must leave.
struct Walked {
    // The job of the kind into the folder under the prefix "clip"; it keeps
    // the recording's drives while it lives.
    std::function<exporting::ExportJob(ExportKind kind, const std::string& folder)> job;
    size_t pictures;     // the frames of its video and the files of its folder
    size_t firstNumber;  // the number of the first file
    size_t blocks;       // what the raw copy copies; 0: the family's recordings are not copied whole
};

template <typename Media>
Walked walked(Media media, std::function<exporting::ExportJob(const Media&, ExportKind, const std::string&)> job,
              size_t pictures, size_t firstNumber, size_t blocks) {
    auto kept = std::make_shared<const Media>(std::move(media));
    return {[kept, job](ExportKind kind, const std::string& folder) { return job(*kept, kind, folder); }, pictures,
            firstNumber, blocks};
}

// A recording of the default family, on a disk or in a recording file.
Walked recorded(const ScratchDir& scratch, const mediawriter::Recording& recording, gopstest::Where where,
                size_t pictures, size_t firstNumber, size_t blocks) {
    const bool groups = !recording.mpeg4Groups.empty();
    return walked<gopstest::GroupSource>(
        gopstest::writeGroups(scratch, recording, where),
        [groups](const auto& source, ExportKind kind, const std::string& folder) {
            if (groups) return gopstest::groupsJob(source, kind, folder, "clip");
            return source.disk ? workertest::diskJob(*source.disk, kind, folder, "clip")
                               : workertest::fileJob(*source.file, kind, folder, "clip");
        },
        pictures, firstNumber, blocks);
}

// Twenty field pictures in two blocks of a JPEG recording.
Walked defaultDiskJpeg(const ScratchDir& scratch) {
    return recorded(scratch, workertest::twoFieldBlocks(), gopstest::Where::Disk, 20, 1, 2);
}
Walked fileJpeg(const ScratchDir& scratch) {
    return recorded(scratch, workertest::twoFieldBlocks(), gopstest::Where::File, 20, 1, 0);
}

// Four groups of three frames in two blocks of an MPEG-4 recording.
mediawriter::Recording fourGroups() {
    return gopstest::groupRecording(
        {.framesPerSecond = 3, .groups = 4, .framesPerGroup = 3, .groupsPerBlock = 2, .audio = false});
}
Walked defaultDiskGroups(const ScratchDir& scratch) {
    return recorded(scratch, fourGroups(), gopstest::Where::Disk, 12, 0, 2);
}
Walked fileGroups(const ScratchDir& scratch) {
    return recorded(scratch, fourGroups(), gopstest::Where::File, 12, 0, 0);
}

// One camera's sixteen pictures in two blocks of a wide disk; its family
// walks it the same whatever format the main form found.
Walked wideDisk(const ScratchDir& scratch, int32_t recordFormat) {
    mediawriter::Recording recording = widetest::oneCamera(360, 240, 16);
    recording.picturesPerBlock = 8;
    return walked<widetest::WideRecording>(
        widetest::writeWideRecording(scratch, recording),
        [recordFormat](const auto& r, ExportKind kind, const std::string& folder) {
            exporting::ExportJob job = widetest::wideJob(r, kind, folder, "clip");
            job.RecordFormat = recordFormat;
            return job;
        },
        16, 0, 2);
}

Walked wideDiskJpeg(const ScratchDir& scratch) { return wideDisk(scratch, 0); }
Walked wideDiskMpeg4(const ScratchDir& scratch) { return wideDisk(scratch, 8); }

// Four stream headers of one camera's pictures.
Walked disk5802(const ScratchDir& scratch) {
    return walked<disk5802test::Disk5802Recording>(
        disk5802test::write5802Recording(scratch, disk5802test::streamRecording(4, 1)),
        [](const auto& r, ExportKind kind, const std::string& folder) {
            return disk5802test::job5802(r, kind, folder, "clip");
        },
        4, 0, 0);
}

struct WalkCase {
    const char* name;
    Walked (*write)(const ScratchDir&);
    friend void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }
};

const WalkCase kWalks[] = {
    {"DefaultDiskJpeg", defaultDiskJpeg}, {"DefaultDiskMpeg4", defaultDiskGroups},
    {"FileJpeg", fileJpeg},               {"FileMpeg4", fileGroups},
    {"WideDisk", wideDiskJpeg},           {"WideDiskOfMpeg4Format", wideDiskMpeg4},
    {"Disk5802", disk5802},
};

// What each kind's export must leave in the folder.
using Judge = void (*)(const Walked& walked, const std::string& folder, const workertest::ExportRun& run);

void judgeVideo(const Walked& walked, const std::string& folder, const workertest::ExportRun& run) {
    ASSERT_EQ(run.result, exporting::kExportComplete);
    ASSERT_EQ(workertest::filesIn(folder), std::vector<std::string>{"clip.avi"});
    EXPECT_EQ(exporttest::framePositions(folder + "/clip.avi").size(), walked.pictures);
    EXPECT_TRUE(exporttest::decodesCleanly(folder + "/clip.avi"));
}

void judgeJpegFiles(const Walked& walked, const std::string& folder, const workertest::ExportRun& run) {
    ASSERT_EQ(run.result, exporting::kExportComplete);
    ASSERT_EQ(workertest::filesIn(folder), std::vector<std::string>{"clip"});
    EXPECT_EQ(workertest::filesIn(folder + "/clip"), exporttest::numberedNames(walked.pictures, walked.firstNumber));
    exporttest::expectJpegFiles(folder + "/clip", "the pictures");
}

void judgeRawCopy(const Walked& walked, const std::string& folder, const workertest::ExportRun& run) {
    if (walked.blocks == 0) {
        EXPECT_EQ(run.result, exporting::kExportDeclined);
        EXPECT_TRUE(run.host.questions.empty());
        EXPECT_TRUE(workertest::filesIn(folder).empty());
        return;
    }
    ASSERT_EQ(run.result, exporting::kExportComplete);
    ASSERT_EQ(workertest::filesIn(folder), std::vector<std::string>{"clip.VOD"});
    EXPECT_EQ(std::filesystem::file_size(folder + "/clip.VOD"), walked.blocks * kBlockBytes);
}

const std::map<ExportKind, Judge> kJudges = {
    {ExportKind::Avi, judgeVideo},
    {ExportKind::Jpg, judgeJpegFiles},
    {ExportKind::Raw, judgeRawCopy},
};

class OutputOfWalk : public testing::TestWithParam<std::tuple<WalkCase, size_t>> {};

TEST_P(OutputOfWalk, LeavesWhatItsRowNames) {
    const auto& [walk, row] = GetParam();
    const ExportKind kind = exporting::kindOfRow(row);
    const auto judge = kJudges.find(kind);
    ASSERT_NE(judge, kJudges.end()) << "no judge of the output " << exporting::outputKinds()[row].caption;
    ScratchDir scratch;
    const Walked walked = walk.write(scratch);
    const std::string folder = scratch.file("out");
    std::filesystem::create_directories(folder);
    const auto run = workertest::runJob(walked.job(kind, folder));
    judge->second(walked, folder, *run);
}

std::string caseName(const testing::TestParamInfo<std::tuple<WalkCase, size_t>>& info) {
    const auto& [walk, row] = info.param;
    return std::string(walk.name) + "_" + exporting::outputKinds()[row].caption;
}

INSTANTIATE_TEST_SUITE_P(Worker, OutputOfWalk,
                         testing::Combine(testing::ValuesIn(kWalks),
                                          testing::Range(size_t(0), exporting::outputKinds().size())),
                         caseName);

// Nothing runs: no question, no report, and a result that leaves the
// dialog open without a message.
TEST(Dispatch, ANothingJobReportsNothingAndDeclines) {
    ScratchDir scratch;
    exporting::ExportJob job;
    job.kind = ExportKind::Raw;
    job.family = &storage::kDisk5802Family;
    job.path = scratch.path();
    job.prefix = "raw";
    const auto run = workertest::runJob(job);
    EXPECT_EQ(run->result, exporting::kExportDeclined);
    EXPECT_TRUE(run->host.questions.empty());
    EXPECT_TRUE(run->reporter.progressShown.empty());
    EXPECT_TRUE(workertest::filesIn(scratch.path()).empty());
}

}  // namespace
