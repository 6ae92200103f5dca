// The family an export job is given, as the dialog chooses it when it opens:
// the one recognition found on the disk (the default disk's where it found
// none), and in File Mode the file's whatever the disk's; the family then
// picks the exporter.
#include <gtest/gtest.h>

#include "export/ExportDispatch.h"
#include "shell/export/ExportDialogFamilies.h"
#include "shell/export/ExportDialogHost.h"
#include "shell/export/ExportRecording.h"
#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"

namespace {

using exporting::ExportKind;

struct MarksCase {
    const char* name;
    ExportKind kind;
    bool fileMode = false;
    int32_t recordFormat = 0;
    const storage::RecorderFamily* found = nullptr;  // what recognition left on the drive
    const char* expected;  // the exporter's name
    friend void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.name; }
};

const MarksCase kCases[] = {
    {.name = "AviFileIgnoresTheDisksFamily",
     .kind = ExportKind::Avi,
     .fileMode = true,
     .found = &storage::kWideDiskFamily,
     .expected = "SaveAviFromFile"},
    {.name = "AviWide", .kind = ExportKind::Avi, .found = &storage::kWideDiskFamily, .expected = "SaveAviWideDisk"},
    {.name = "Avi5802", .kind = ExportKind::Avi, .found = &storage::kDisk5802Family, .expected = "SaveAvi5802Disk"},
    {.name = "AviUnrecognisedExportsAsDefault", .kind = ExportKind::Avi, .expected = "SaveAviFromDisk"},
    {.name = "AviDefault", .kind = ExportKind::Avi, .found = &storage::kDefaultDiskFamily,
     .expected = "SaveAviFromDisk"},
    {.name = "JpgUnrecognisedExportsAsDefault", .kind = ExportKind::Jpg, .expected = "SaveJpgFromDisk"},
    {.name = "Raw5802RunsNothing", .kind = ExportKind::Raw, .found = &storage::kDisk5802Family,
     .expected = "none"},
    {.name = "RawUnrecognisedCopies", .kind = ExportKind::Raw, .expected = "SaveRawVod"},
};

class ExportFamilyChoice : public testing::TestWithParam<MarksCase> {};

// The recording a dialog opened on, with the family it chose.
class OpenedRecording : public shell::ExportRecording {
public:
    explicit OpenedRecording(const shell::ExportRecording& recording) : ExportRecording(recording) {}
    const storage::RecorderFamily* family() const { return family_; }
};

TEST_P(ExportFamilyChoice, PicksTheExporterOfTheFoundFamily) {
    const MarksCase& c = GetParam();
    constexpr int kDisk = 3;
    MemoryDrives drives;
    TNoxTool tool(drives);
    tool.DriveFamily[kDisk] = c.found;
    MarletExport exportState;
    const MarletView view;
    const MarletSource source;
    const MarletWindow window;
    TRecordingFacts recording;
    recording.RecordFormat = c.recordFormat;
    const shell::ExportDialogHost host{
        .exportState = exportState,
        .view = view,
        .source = source,
        .window = window,
        .recording = recording,
        .fileMode = c.fileMode,
        .diskFamily = [&tool](int disk) -> const storage::RecorderFamily& { return tool.familyOf(disk); },
        .fileFamily = [](const TVodFileRow& file) -> const storage::RecorderFamily& {
            return storage::familyOfFile(file);
        },
        .exportFamily = [](const storage::RecorderFamily&) -> const shell::ExportDialogFamily& {
            return shell::kDefaultDiskExport;
        }};
    exporting::TExportRequest request;
    request.Disk = kDisk;
    if (c.fileMode) request.FileEntry = TVodFileRow{};
    exporting::ExportJob job;
    job.kind = c.kind;
    job.RecordFormat = c.recordFormat;
    job.request = request;
    job.family = OpenedRecording(shell::ExportRecording::openedOn(host, request)).family();
    EXPECT_EQ(exporting::exporterName(job), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Marks, ExportFamilyChoice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MarksCase>& info) { return info.param.name; });

}  // namespace
