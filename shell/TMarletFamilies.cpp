// The recorder families as the viewer meets them, one row each: the storage
// description that reads its recordings, the fetch's road to its pictures,
// how its recordings play, how its channels are laid out, how the time search
// places them, where the Play button's sound is read from, what the export
// dialog does differently for it, and in Disk Mode how its lists fill, how a
// row click selects one, what its export request carries and what Copy
// takes. Recognition's family of the disk on show, or the kind of the
// recording file in File Mode, names the row.
#include <QRadioButton>

#include <algorithm>
#include <array>

#include "shell/TMarlet.h"
#include "shell/export/ExportDialogFamilies.h"
#include "shell/source/RowSelection.h"

namespace {

using DiskOperations = TMarlet::DiskOperations;
using RecorderFamily = TMarlet::RecorderFamily;

const DiskOperations kDefaultDiskOperations{
    .panel = {.list = &shell::SourcePanel::filteredDiskList,
              .arrangeControls = &shell::SourcePanel::restoreDiskControls,
              .fillList = &shell::SourcePanel::fillFilteredDiskList,
              .chooseType = &shell::SourcePanel::chooseFilteredType},
    .listedEntry = &shell::RecordingLists::listedDefaultEntry,
    .selectEntry = &shell::RowSelection::selectDefaultEntry,
    .exportRequest = &shell::ExportLauncher::requestDefaultEntry,
    .copiesRecordingFiles = true,
    .copiedRows = &shell::copiedRowsOfType};
const DiskOperations kWideDiskOperations{
    .panel = {.list = &shell::SourcePanel::filteredDiskList,
              .arrangeControls = &shell::SourcePanel::restoreDiskControls,
              .fillList = &shell::SourcePanel::fillFilteredDiskList,
              .chooseType = &shell::SourcePanel::chooseFilteredType},
    .listedEntry = &shell::RecordingLists::listedWideEntry,
    .selectEntry = &shell::RowSelection::selectWideEntry,
    .exportRequest = &shell::ExportLauncher::requestWideEntry,
    .copiesRecordingFiles = false,
    .copiedRows = &shell::copiedRowsOfType};
const DiskOperations kDisk5802Operations{
    .panel = {.list = &shell::SourcePanel::diskList5802,
              .arrangeControls = &shell::SourcePanel::arrangeDiskControlsFor5802,
              .fillList = &shell::SourcePanel::keep5802Lists,
              .chooseType = &shell::SourcePanel::choose5802Type},
    .listedEntry = nullptr,
    .selectEntry = &shell::RowSelection::select5802Entry,
    .exportRequest = &shell::ExportLauncher::request5802Entry,
    .copiesRecordingFiles = false,
    .copiedRows = &shell::copied5802Rows};

const std::array<RecorderFamily, 5> kFamilyRows = {{
    {.storage = &storage::kDefaultDiskFamily,
     .fetchRoad = &shell::PictureFetch::kDefaultRoad,
     .played = &shell::PlayedFamilies::kDefaultDisk,
     .channels = &shell::channelsByPicture,
     .timeSearch = &shell::TimeSearch::kJpegDefaultDisk,
     .timeSearchMpeg4 = &shell::TimeSearch::kMpeg4DefaultDisk,
     .blockSound = &shell::MarletPlaySite::soundInDiskEntry,
     .disk = &kDefaultDiskOperations,
     .exportDialog = &shell::kDefaultDiskExport},
    {.storage = &storage::kWideDiskFamily,
     .fetchRoad = &shell::PictureFetch::kWideRoad,
     .played = &shell::PlayedFamilies::kWideDisk,
     .channels = &shell::eightWideChannels,
     .timeSearch = &shell::TimeSearch::kWideDisk,
     .timeSearchMpeg4 = &shell::TimeSearch::kWideDisk,
     .blockSound = nullptr,
     .disk = &kWideDiskOperations,
     .exportDialog = &shell::kWideDiskExport},
    {.storage = &storage::kDisk5802Family,
     .fetchRoad = &shell::PictureFetch::kStreamRoad,
     .played = &shell::PlayedFamilies::k5802Disk,
     .channels = &shell::sixteenCameras,
     .timeSearch = &shell::TimeSearch::kDisk5802,
     .timeSearchMpeg4 = &shell::TimeSearch::kDisk5802,
     .blockSound = nullptr,
     .disk = &kDisk5802Operations,
     .exportDialog = &shell::kDisk5802Export},
    {.storage = &storage::kRecordingFileFamily,
     .fetchRoad = &shell::PictureFetch::kFileRoad,
     .played = &shell::PlayedFamilies::kRecordingFile,
     .channels = &shell::channelsByPicture,
     .timeSearch = &shell::TimeSearch::kRecordingFiles,
     .timeSearchMpeg4 = &shell::TimeSearch::kRecordingFiles,
     .blockSound = &shell::MarletPlaySite::soundInSelectedFile,
     .disk = nullptr,
     .exportDialog = &shell::kRecordingFileExport},
    {.storage = &storage::kNvrFileFamily,
     .fetchRoad = &shell::PictureFetch::kNvrFileRoad,
     .played = &shell::PlayedFamilies::kNvrFile,
     .channels = &shell::eightWideChannels,
     .timeSearch = &shell::TimeSearch::kNvrFiles,
     .timeSearchMpeg4 = &shell::TimeSearch::kNvrFiles,
     .blockSound = &shell::MarletPlaySite::soundInSelectedFile,
     .disk = nullptr,
     .exportDialog = &shell::kNvrFileExport},
}};

// The row that extends a storage description; the first row for one
// without a row of its own, which no recognition hands out.
const RecorderFamily& rowOf(const storage::RecorderFamily& family) {
    const auto found = std::find_if(kFamilyRows.begin(), kFamilyRows.end(),
                                    [&](const RecorderFamily& row) { return row.storage == &family; });
    return found != kFamilyRows.end() ? *found : kFamilyRows.front();
}

}  // namespace

const TMarlet::RecorderFamily& TMarlet::familyOfDisk(const storage::RecorderFamily& recognised) {
    return rowOf(recognised);
}

const TMarlet::RecorderFamily& TMarlet::diskFamily() const { return familyOfDisk(NoxTool.familyOf(Source.CurDisk)); }

const TMarlet::RecorderFamily& TMarlet::recordingFamily() const {
    if (!FileMode->isChecked()) return diskFamily();
    const TVodFileRow* file = Source.selectedFile();
    return file ? fileFamily(*file) : rowOf(storage::kRecordingFileFamily);
}

const TMarlet::RecorderFamily& TMarlet::fileFamily(const TVodFileRow& file) {
    return rowOf(storage::familyOfFile(file));
}
