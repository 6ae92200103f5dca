// The family an export job is given: the one recognition found on the disk
// (the default disk's where it found none), and in File Mode the file's
// whatever the disk's; the family then picks the exporter.
#include <gtest/gtest.h>

#include "export/ExportDispatch.h"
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
    const storage::RecorderFamily* found = nullptr;  // what recognition left on the drive
    Exporter expected;
    friend void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.name; }
};

const MarksCase kCases[] = {
    {.name = "AviFileIgnoresTheDisksFamily",
     .kind = ExportKind::Avi,
     .fileMode = true,
     .found = &storage::kWideDiskFamily,
     .expected = Exporter::SaveAviFromFile},
    {.name = "AviWide", .kind = ExportKind::Avi, .found = &storage::kWideDiskFamily, .expected = Exporter::SaveAviWideDisk},
    {.name = "Avi5802", .kind = ExportKind::Avi, .found = &storage::kDisk5802Family, .expected = Exporter::SaveAvi5802Disk},
    {.name = "AviUnrecognisedExportsAsDefault", .kind = ExportKind::Avi, .expected = Exporter::SaveAviFromDisk},
    {.name = "AviDefault", .kind = ExportKind::Avi, .found = &storage::kDefaultDiskFamily,
     .expected = Exporter::SaveAviFromDisk},
    {.name = "JpgUnrecognisedExportsAsDefault", .kind = ExportKind::Jpg, .expected = Exporter::SaveJpgFromDisk},
    {.name = "Raw5802RunsNothing", .kind = ExportKind::Raw, .found = &storage::kDisk5802Family,
     .expected = Exporter::None},
    {.name = "RawUnrecognisedCopies", .kind = ExportKind::Raw, .expected = Exporter::SaveRawVod},
};

class ExportFamilyChoice : public testing::TestWithParam<MarksCase> {};

TEST_P(ExportFamilyChoice, PicksTheExporterOfTheFoundFamily) {
    const MarksCase& c = GetParam();
    constexpr int kDisk = 3;
    MemoryDrives drives;
    TNoxTool tool(drives);
    tool.DriveFamily[kDisk] = c.found;
    exporting::ExportJob job;
    job.kind = c.kind;
    job.RecordFormat = c.recordFormat;
    job.request.Disk = kDisk;
    job.family = c.fileMode ? &storage::familyOfFile(TVodFileRow{}) : &tool.familyOf(kDisk);
    EXPECT_STREQ(exporting::exporterName(exporting::pickExporter(job)), exporting::exporterName(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Marks, ExportFamilyChoice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MarksCase>& info) { return info.param.name; });

}  // namespace
