// Which exporter the worker picks: by kind, mode, disk family and recording
// format; RAW runs nothing on a 5802-family disk or in File Mode, and leaves
// no result.
#include <gtest/gtest.h>

#include "export/ExportDispatch.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::Exporter;
using exporting::ExportKind;

struct DispatchCase {
    const char* name;
    ExportKind kind;
    const storage::RecorderFamily* family = &storage::kDefaultDiskFamily;
    int32_t recordFormat = 0;
    Exporter expected;
    friend void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }
};

const DispatchCase kCases[] = {
    {.name = "AviFileJpeg", .kind = ExportKind::Avi, .family = &storage::kRecordingFileFamily, .expected = Exporter::SaveAviFromFile},
    {.name = "AviFileMpeg4",
     .kind = ExportKind::Avi,
     .family = &storage::kRecordingFileFamily,
     .recordFormat = 8,
     .expected = Exporter::SaveAviFromGops},
    {.name = "AviDefaultDisk", .kind = ExportKind::Avi, .recordFormat = 1, .expected = Exporter::SaveAviFromDisk},
    {.name = "AviDiskMpeg4", .kind = ExportKind::Avi, .recordFormat = 8, .expected = Exporter::SaveAviFromGops},
    {.name = "AviWideBeforeMpeg4",
     .kind = ExportKind::Avi,
     .family = &storage::kWideDiskFamily,
     .recordFormat = 8,
     .expected = Exporter::SaveAviWideDisk},
    {.name = "Avi5802",
     .kind = ExportKind::Avi,
     .family = &storage::kDisk5802Family,
     .expected = Exporter::SaveAvi5802Disk},
    {.name = "JpgFileJpeg", .kind = ExportKind::Jpg, .family = &storage::kRecordingFileFamily, .expected = Exporter::SaveJpgFromFile},
    {.name = "JpgFileMpeg4",
     .kind = ExportKind::Jpg,
     .family = &storage::kRecordingFileFamily,
     .recordFormat = 8,
     .expected = Exporter::SaveJpgFromFileGops},
    {.name = "JpgDefaultDisk", .kind = ExportKind::Jpg, .recordFormat = 3, .expected = Exporter::SaveJpgFromDisk},
    {.name = "JpgDiskMpeg4", .kind = ExportKind::Jpg, .recordFormat = 8, .expected = Exporter::SaveJpgFromDiskGops},
    {.name = "JpgWide",
     .kind = ExportKind::Jpg,
     .family = &storage::kWideDiskFamily,
     .expected = Exporter::SaveJpgWideDisk},
    {.name = "Jpg5802",
     .kind = ExportKind::Jpg,
     .family = &storage::kDisk5802Family,
     .expected = Exporter::SaveJpg5802Disk},
    {.name = "RawDefaultDisk", .kind = ExportKind::Raw, .expected = Exporter::SaveRawVod},
    {.name = "RawWideDisk",
     .kind = ExportKind::Raw,
     .family = &storage::kWideDiskFamily,
     .expected = Exporter::SaveRawVod},
    {.name = "RawDiskMpeg4", .kind = ExportKind::Raw, .recordFormat = 8, .expected = Exporter::SaveRawVod},
    {.name = "Raw5802RunsNothing",
     .kind = ExportKind::Raw,
     .family = &storage::kDisk5802Family,
     .expected = Exporter::None},
    {.name = "RawFileModeRunsNothing", .kind = ExportKind::Raw, .family = &storage::kRecordingFileFamily, .expected = Exporter::None},
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, PicksTheExporter) {
    const DispatchCase& c = GetParam();
    exporting::ExportJob job;
    job.kind = c.kind;
    job.RecordFormat = c.recordFormat;
    job.family = c.family;
    EXPECT_STREQ(exporting::exporterName(exporting::pickExporter(job)), exporting::exporterName(c.expected));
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
