// Which exporter the worker picks: by kind, mode, disk family and recording
// format; RAW runs nothing on a 5802-family disk or in File Mode, and leaves
// no result.
#include <gtest/gtest.h>

#include "export/ExportDispatch.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;

struct DispatchCase {
    const char* name;
    ExportKind kind;
    const storage::RecorderFamily* family = &storage::kDefaultDiskFamily;
    int32_t recordFormat = 0;
    const char* expected;  // the exporter's name
    friend void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }
};

const DispatchCase kCases[] = {
    {.name = "AviFileJpeg", .kind = ExportKind::Avi, .family = &storage::kRecordingFileFamily, .expected = "SaveAviFromFile"},
    {.name = "AviFileMpeg4",
     .kind = ExportKind::Avi,
     .family = &storage::kRecordingFileFamily,
     .recordFormat = 8,
     .expected = "SaveAviFromFileGops"},
    {.name = "AviDefaultDisk", .kind = ExportKind::Avi, .recordFormat = 1, .expected = "SaveAviFromDisk"},
    {.name = "AviDiskMpeg4", .kind = ExportKind::Avi, .recordFormat = 8, .expected = "SaveAviFromDiskGops"},
    {.name = "AviWideBeforeMpeg4",
     .kind = ExportKind::Avi,
     .family = &storage::kWideDiskFamily,
     .recordFormat = 8,
     .expected = "SaveAviWideDisk"},
    {.name = "Avi5802",
     .kind = ExportKind::Avi,
     .family = &storage::kDisk5802Family,
     .expected = "SaveAvi5802Disk"},
    {.name = "JpgFileJpeg", .kind = ExportKind::Jpg, .family = &storage::kRecordingFileFamily, .expected = "SaveJpgFromFile"},
    {.name = "JpgFileMpeg4",
     .kind = ExportKind::Jpg,
     .family = &storage::kRecordingFileFamily,
     .recordFormat = 8,
     .expected = "SaveJpgFromFileGops"},
    {.name = "JpgDefaultDisk", .kind = ExportKind::Jpg, .recordFormat = 3, .expected = "SaveJpgFromDisk"},
    {.name = "JpgDiskMpeg4", .kind = ExportKind::Jpg, .recordFormat = 8, .expected = "SaveJpgFromDiskGops"},
    {.name = "JpgWide",
     .kind = ExportKind::Jpg,
     .family = &storage::kWideDiskFamily,
     .expected = "SaveJpgWideDisk"},
    {.name = "Jpg5802",
     .kind = ExportKind::Jpg,
     .family = &storage::kDisk5802Family,
     .expected = "SaveJpg5802Disk"},
    {.name = "RawDefaultDisk", .kind = ExportKind::Raw, .expected = "SaveRawVod"},
    {.name = "RawWideDisk",
     .kind = ExportKind::Raw,
     .family = &storage::kWideDiskFamily,
     .expected = "SaveRawVod"},
    {.name = "RawDiskMpeg4", .kind = ExportKind::Raw, .recordFormat = 8, .expected = "SaveRawVod"},
    {.name = "Raw5802RunsNothing",
     .kind = ExportKind::Raw,
     .family = &storage::kDisk5802Family,
     .expected = "none"},
    {.name = "RawFileModeRunsNothing", .kind = ExportKind::Raw, .family = &storage::kRecordingFileFamily, .expected = "none"},
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, PicksTheExporter) {
    const DispatchCase& c = GetParam();
    exporting::ExportJob job;
    job.kind = c.kind;
    job.RecordFormat = c.recordFormat;
    job.family = c.family;
    EXPECT_EQ(exporting::exporterName(job), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Worker, Dispatch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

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
