// The export family a job is given, chosen from the disk family that
// recognition marked the disk with: a mark counts only when it is exactly 1,
// a wide mark before a 5802 one, and File Mode goes by the file whatever
// the disk's marks; the chosen family then picks the exporter.
#include <gtest/gtest.h>

#include "export/ExportDispatch.h"
#include "shell/TMarlet.h"
#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"

namespace {

using exporting::Exporter;
using exporting::ExportKind;

struct MarksCase {
    const char* name;
    ExportKind kind;
    bool fileMode = false;
    int32_t recordFormat = 0;
    uint8_t wideFlag = 0;
    uint8_t flag5802 = 0;
    Exporter expected;
    friend void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.name; }
};

const MarksCase kCases[] = {
    {.name = "AviFileIgnoresDiskFlags",
     .kind = ExportKind::Avi,
     .fileMode = true,
     .wideFlag = 1,
     .flag5802 = 1,
     .expected = Exporter::SaveAviFromFile},
    {.name = "AviWideBefore5802",
     .kind = ExportKind::Avi,
     .wideFlag = 1,
     .flag5802 = 1,
     .expected = Exporter::SaveAviWideDisk},
    {.name = "AviWideFlagTwoCountsAsNot",
     .kind = ExportKind::Avi,
     .wideFlag = 2,
     .expected = Exporter::SaveAviFromDisk},
    {.name = "Avi5802FlagTwoCountsAsNot",
     .kind = ExportKind::Avi,
     .flag5802 = 2,
     .expected = Exporter::SaveAviFromDisk},
    {.name = "JpgFlagsAbove1CountAsNot",
     .kind = ExportKind::Jpg,
     .wideFlag = 255,
     .flag5802 = 7,
     .expected = Exporter::SaveJpgFromDisk},
    {.name = "Raw5802FlagTwoCopies", .kind = ExportKind::Raw, .flag5802 = 2, .expected = Exporter::SaveRawVod},
};

class ExportFamilyChoice : public testing::TestWithParam<MarksCase> {};

TEST_P(ExportFamilyChoice, PicksTheExporterOfTheMarkedFamily) {
    const MarksCase& c = GetParam();
    constexpr int kDisk = 3;
    MemoryDrives drives;
    TNoxTool tool(drives);
    tool.WideDiskFlags[kDisk] = c.wideFlag;
    tool.Disk5802Flags[kDisk] = c.flag5802;
    exporting::ExportJob job;
    job.kind = c.kind;
    job.fileMode = c.fileMode;
    job.RecordFormat = c.recordFormat;
    job.request.Disk = kDisk;
    job.family = TMarlet::familyOfDisk(tool.familyOf(kDisk)).exportFamily;
    EXPECT_STREQ(exporting::exporterName(exporting::pickExporter(job)), exporting::exporterName(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Marks, ExportFamilyChoice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MarksCase>& info) { return info.param.name; });

}  // namespace
