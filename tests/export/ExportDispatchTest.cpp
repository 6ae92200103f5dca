// Which exporter the worker picks: by kind, mode, disk family and recording
// format, a family flag counting only when it is exactly 1; RAW runs
// nothing on a 5802-family disk or in File Mode, and leaves no result.
#include <gtest/gtest.h>

#include "export/ExportDispatch.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::Exporter;
using exporting::ExportKind;

struct DispatchCase {
    const char* name;
    ExportKind kind;
    bool fileMode = false;
    int32_t recordFormat = 0;
    uint8_t wideFlag = 0;
    uint8_t flag5802 = 0;
    Exporter expected;
    friend void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }
};

const DispatchCase kCases[] = {
    {.name = "AviFileJpeg", .kind = ExportKind::Avi, .fileMode = true, .expected = Exporter::SaveAviFromFile},
    {.name = "AviFileMpeg4",
     .kind = ExportKind::Avi,
     .fileMode = true,
     .recordFormat = 8,
     .expected = Exporter::SaveAviFromGops},
    {.name = "AviFileIgnoresDiskFlags",
     .kind = ExportKind::Avi,
     .fileMode = true,
     .wideFlag = 1,
     .flag5802 = 1,
     .expected = Exporter::SaveAviFromFile},
    {.name = "AviDefaultDisk", .kind = ExportKind::Avi, .recordFormat = 1, .expected = Exporter::SaveAviFromDisk},
    {.name = "AviDiskMpeg4", .kind = ExportKind::Avi, .recordFormat = 8, .expected = Exporter::SaveAviFromGops},
    {.name = "AviWideBeforeMpeg4",
     .kind = ExportKind::Avi,
     .recordFormat = 8,
     .wideFlag = 1,
     .expected = Exporter::SaveAviWideDisk},
    {.name = "AviWideBefore5802",
     .kind = ExportKind::Avi,
     .wideFlag = 1,
     .flag5802 = 1,
     .expected = Exporter::SaveAviWideDisk},
    {.name = "Avi5802", .kind = ExportKind::Avi, .flag5802 = 1, .expected = Exporter::SaveAvi5802Disk},
    {.name = "AviWideFlagTwoCountsAsNot",
     .kind = ExportKind::Avi,
     .wideFlag = 2,
     .expected = Exporter::SaveAviFromDisk},
    {.name = "Avi5802FlagTwoCountsAsNot",
     .kind = ExportKind::Avi,
     .flag5802 = 2,
     .expected = Exporter::SaveAviFromDisk},
    {.name = "JpgFileJpeg", .kind = ExportKind::Jpg, .fileMode = true, .expected = Exporter::SaveJpgFromFile},
    {.name = "JpgFileMpeg4",
     .kind = ExportKind::Jpg,
     .fileMode = true,
     .recordFormat = 8,
     .expected = Exporter::SaveJpgFromFileGops},
    {.name = "JpgDefaultDisk", .kind = ExportKind::Jpg, .recordFormat = 3, .expected = Exporter::SaveJpgFromDisk},
    {.name = "JpgDiskMpeg4", .kind = ExportKind::Jpg, .recordFormat = 8, .expected = Exporter::SaveJpgFromDiskGops},
    {.name = "JpgWide", .kind = ExportKind::Jpg, .wideFlag = 1, .expected = Exporter::SaveJpgWideDisk},
    {.name = "Jpg5802", .kind = ExportKind::Jpg, .flag5802 = 1, .expected = Exporter::SaveJpg5802Disk},
    {.name = "JpgFlagsAbove1CountAsNot",
     .kind = ExportKind::Jpg,
     .wideFlag = 255,
     .flag5802 = 7,
     .expected = Exporter::SaveJpgFromDisk},
    {.name = "RawDefaultDisk", .kind = ExportKind::Raw, .expected = Exporter::SaveRawVod},
    {.name = "RawWideDisk", .kind = ExportKind::Raw, .wideFlag = 1, .expected = Exporter::SaveRawVod},
    {.name = "RawDiskMpeg4", .kind = ExportKind::Raw, .recordFormat = 8, .expected = Exporter::SaveRawVod},
    {.name = "Raw5802RunsNothing", .kind = ExportKind::Raw, .flag5802 = 1, .expected = Exporter::None},
    {.name = "Raw5802FlagTwoCopies", .kind = ExportKind::Raw, .flag5802 = 2, .expected = Exporter::SaveRawVod},
    {.name = "RawFileModeRunsNothing", .kind = ExportKind::Raw, .fileMode = true, .expected = Exporter::None},
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, PicksTheExporter) {
    const DispatchCase& c = GetParam();
    exporting::ExportJob job;
    job.kind = c.kind;
    job.fileMode = c.fileMode;
    job.RecordFormat = c.recordFormat;
    job.wideDiskFlag = c.wideFlag;
    job.disk5802Flag = c.flag5802;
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
    job.disk5802Flag = 1;
    job.path = scratch.path();
    job.prefix = "raw";
    const auto run = workertest::runJob(job);
    EXPECT_EQ(run->result, exporting::kExportDeclined);
    EXPECT_TRUE(run->host.questions.empty());
    EXPECT_TRUE(run->reporter.progressShown.empty());
    EXPECT_TRUE(workertest::filesIn(scratch.path()).empty());
}

}  // namespace
