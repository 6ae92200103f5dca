// The default disk family as the viewer meets it: JPEG and MPEG-4 disks
// listed by type, whose recordings copy as recording files.
#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/DefaultDiskFamily.h"
#include "shell/families/ViewerFamily.h"
#include "storage/RecorderFamily.h"

namespace shell {
namespace {

const DiskOperations kDefaultDiskOperations{
    .panel = {.list = &SourcePanel::filteredDiskList,
              .arrangeControls = &SourcePanel::restoreDiskControls,
              .fillList = &SourcePanel::fillFilteredDiskList,
              .chooseType = &SourcePanel::chooseFilteredType},
    .listedEntry = &RecordingLists::listedDefaultEntry,
    .selectEntry = &selectDefaultEntry,
    .exportRequest = &ExportLauncher::requestDefaultEntry,
    .copiesRecordingFiles = true,
    .copiedRows = &copiedRowsOfType};

}  // namespace

const ViewerFamily kDefaultDiskViewer{.storage = &storage::kDefaultDiskFamily,
                                      .fetchRoad = &PictureFetch::kDefaultRoad,
                                      .played = &PlayedFamilies::kDefaultDisk,
                                      .channels = &channelsByPicture,
                                      .timeSearch = &TimeSearch::kJpegDefaultDisk,
                                      .timeSearchMpeg4 = &TimeSearch::kMpeg4DefaultDisk,
                                      .blockSound = &MarletPlaySite::soundInDiskEntry,
                                      .channelNames = nullptr,
                                      .disk = &kDefaultDiskOperations,
                                      .exportDialog = &kDefaultDiskExport};

}  // namespace shell
