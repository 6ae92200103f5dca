// The family an export job is given, as the dialog chooses it when it opens:
// the one recognition found on the disk (the default disk's where it found
// none), and in File Mode the file's whatever the disk's. The family then
// picks the walk of every output (tests/export/ExportDispatchTest.cpp).
#include <gtest/gtest.h>

#include "shell/export/ExportDialogFamilies.h"
#include "shell/export/ExportDialogHost.h"
#include "shell/export/ExportRecording.h"
#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"

namespace {

struct MarksCase {
    const char* name;
    bool fileMode = false;
    int32_t recordFormat = 0;
    const storage::RecorderFamily* found = nullptr;  // what recognition left on the drive
    const storage::RecorderFamily* expected;         // the job's family
    friend void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.name; }
};

const MarksCase kCases[] = {
    {.name = "FileIgnoresTheDisksFamily",
     .fileMode = true,
     .found = &storage::kWideDiskFamily,
     .expected = &storage::kRecordingFileFamily},
    {.name = "Wide", .found = &storage::kWideDiskFamily, .expected = &storage::kWideDiskFamily},
    {.name = "Disk5802", .found = &storage::kDisk5802Family, .expected = &storage::kDisk5802Family},
    {.name = "UnrecognisedExportsAsDefault", .expected = &storage::kDefaultDiskFamily},
    {.name = "Default", .found = &storage::kDefaultDiskFamily, .expected = &storage::kDefaultDiskFamily},
};

class ExportFamilyChoice : public testing::TestWithParam<MarksCase> {};

// The recording a dialog opened on, with the family it chose.
class OpenedRecording : public shell::ExportRecording {
public:
    explicit OpenedRecording(const shell::ExportRecording& recording) : ExportRecording(recording) {}
    const storage::RecorderFamily* family() const { return family_; }
};

TEST_P(ExportFamilyChoice, GivesTheJobTheFoundFamily) {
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
    EXPECT_EQ(OpenedRecording(shell::ExportRecording::openedOn(host, request)).family(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Marks, ExportFamilyChoice, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MarksCase>& info) { return info.param.name; });

}  // namespace
