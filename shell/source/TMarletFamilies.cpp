// The recorder families as the viewer meets them, one description each:
// where the live view reads a family's pictures, how its recordings play,
// how the time search places them, and in Disk Mode how its lists fill, how a
// row click selects one, what its export request carries and whether they
// copy as recording files; and which exporters its recordings go to. Recognition's
// family of the disk on show, or the kind of the recording file in File Mode,
// names the description.
#include <QRadioButton>

#include "shell/TMarlet.h"
#include "shell/source/RowSelection.h"

// Plain disks list every filter type in DisklstvwRec, get the five-item filter back, fill by
// laying out the columns again and listing from entry 0, and read their rows as TEntryRow from
// EntryTable. Of the three disk descriptions, only this one copies its recordings as recording
// files.
const TMarlet::DiskOperations TMarlet::kDefaultDiskOperations{
    .panel = {.list = &shell::SourcePanel::filteredDiskList,
              .arrangeControls = &shell::SourcePanel::restoreDiskControls,
              .fillList = &shell::SourcePanel::fillFilteredDiskList,
              .chooseType = &shell::SourcePanel::chooseFilteredType},
    .listedEntry = &shell::RecordingLists::listedDefaultEntry,
    .selectEntry = &shell::RowSelection::selectDefaultEntry,
    .exportRequest = &shell::ExportLauncher::requestDefaultEntry,
    .copiesRecordingFiles = true};
// The panel side matches the plain disk's exactly. The rows come from EntryTableWide as
// TEntryRowWide, and selection and export go through the wide variants.
const TMarlet::DiskOperations TMarlet::kWideDiskOperations{
    .panel = {.list = &shell::SourcePanel::filteredDiskList,
              .arrangeControls = &shell::SourcePanel::restoreDiskControls,
              .fillList = &shell::SourcePanel::fillFilteredDiskList,
              .chooseType = &shell::SourcePanel::chooseFilteredType},
    .listedEntry = &shell::RecordingLists::listedWideEntry,
    .selectEntry = &shell::RowSelection::selectWideEntry,
    .exportRequest = &shell::ExportLauncher::requestWideEntry,
    .copiesRecordingFiles = false};
// A 5802 disk has no listedEntry, so refillDiskRows returns false and FillDiskList leaves
// DisklstvwRec alone. Its two lists are filled by choose5802Type instead, and keep5802Lists makes
// the scan's fill step do nothing.
const TMarlet::DiskOperations TMarlet::kDisk5802Operations{
    .panel = {.list = &shell::SourcePanel::diskList5802,
              .arrangeControls = &shell::SourcePanel::arrangeDiskControlsFor5802,
              .fillList = &shell::SourcePanel::keep5802Lists,
              .chooseType = &shell::SourcePanel::choose5802Type},
    .listedEntry = nullptr,
    .selectEntry = &shell::RowSelection::select5802Entry,
    .exportRequest = &shell::ExportLauncher::request5802Entry,
    .copiesRecordingFiles = false};

// Only this family gives JPEG and MPEG-4 recordings different time searches; the others name one
// search for both.
const TMarlet::RecorderFamily TMarlet::kDefaultDisk{.fetchPath = shell::FetchPath::Default,
                                                    .played = &shell::kPlayedDefaultDisk,
                                                    .timeSearch = &shell::TimeSearch::kJpegDefaultDisk,
                                                    .timeSearchMpeg4 = &shell::TimeSearch::kMpeg4DefaultDisk,
                                                    .blockSound = true,
                                                    .wideBlocks = false,
                                                    .stream5802 = false,
                                                    .exportFamily = exporting::ExportFamily::DefaultDisk,
                                                    .disk = &kDefaultDiskOperations};
// The wide disk and NVR files are the only families with wideBlocks set, and sound is not blocked
// here, unlike plain disks and recording files.
const TMarlet::RecorderFamily TMarlet::kWideDisk{.fetchPath = shell::FetchPath::Wide,
                                                 .played = &shell::kPlayedWideDisk,
                                                 .timeSearch = &shell::TimeSearch::kWideDisk,
                                                 .timeSearchMpeg4 = &shell::TimeSearch::kWideDisk,
                                                 .blockSound = false,
                                                 .wideBlocks = true,
                                                 .stream5802 = false,
                                                 .exportFamily = exporting::ExportFamily::WideDisk,
                                                 .disk = &kWideDiskOperations};
// This is the one family with stream5802 set and the Stream5802 fetch path.
const TMarlet::RecorderFamily TMarlet::kDisk5802{.fetchPath = shell::FetchPath::Stream5802,
                                                 .played = &shell::kPlayed5802Disk,
                                                 .timeSearch = &shell::TimeSearch::kDisk5802,
                                                 .timeSearchMpeg4 = &shell::TimeSearch::kDisk5802,
                                                 .blockSound = false,
                                                 .wideBlocks = false,
                                                 .stream5802 = true,
                                                 .exportFamily = exporting::ExportFamily::Disk5802,
                                                 .disk = &kDisk5802Operations};
const TMarlet::RecorderFamily TMarlet::kRecordingFile{.fetchPath = shell::FetchPath::File,
                                                      .played = &shell::kPlayedRecordingFile,
                                                      .timeSearch = &shell::TimeSearch::kRecordingFiles,
                                                      .timeSearchMpeg4 = &shell::TimeSearch::kRecordingFiles,
                                                      .blockSound = true,
                                                      .wideBlocks = false,
                                                      .stream5802 = false,
                                                      .exportFamily = exporting::ExportFamily::RecordingFile,
                                                      .disk = nullptr};
// A recording file of the NVR kind holds wide blocks, read by their items.
const TMarlet::RecorderFamily TMarlet::kNvrFile{.fetchPath = shell::FetchPath::NvrFile,
                                                .played = &shell::kPlayedRecordingFile,
                                                .timeSearch = &shell::TimeSearch::kRecordingFiles,
                                                .timeSearchMpeg4 = &shell::TimeSearch::kRecordingFiles,
                                                .blockSound = true,
                                                .wideBlocks = true,
                                                .stream5802 = false,
                                                .exportFamily = exporting::ExportFamily::NvrFile,
                                                .disk = nullptr};

// Any recognised family other than the wide and 5802 formats, unknown values included, is treated
// as a plain disk.
const TMarlet::RecorderFamily& TMarlet::familyOfDisk(TDiskFamily recognised) {
    switch (recognised) {
        case kWideFormat: return kWideDisk;
        case kFormat5802: return kDisk5802;
        default: return kDefaultDisk;
    }
}

// The disk tool is asked for CurDisk's family on each call, so the result follows CurDisk as the
// scan sets it.
const TMarlet::RecorderFamily& TMarlet::diskFamily() const { return familyOfDisk(NoxTool.familyOf(Source.CurDisk)); }

// In Disk Mode this is the disk's family. In File Mode it is the selected file's kind, falling
// back to the plain recording-file family when no file is selected.
const TMarlet::RecorderFamily& TMarlet::recordingFamily() const {
    if (!FileMode->isChecked()) return diskFamily();
    const TVodFileRow* file = Source.selectedFile();
    return file ? fileFamily(*file) : kRecordingFile;
}

// Only NvrFlag equal to 1 makes an NVR file; zero or any other value gives a plain recording file.
const TMarlet::RecorderFamily& TMarlet::fileFamily(const TVodFileRow& file) {
    return file.NvrFlag == 1 ? kNvrFile : kRecordingFile;
}

// The check compares addresses: familyOfDisk returns references to the static descriptions, so
// identity is enough.
bool TMarlet::currentDiskIs5802() const { return &diskFamily() == &kDisk5802; }
