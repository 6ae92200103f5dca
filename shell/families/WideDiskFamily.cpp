// The wide disk family as the viewer meets it: eight cameras in the cells of
// a split view, whose rows carry each camera's name and first picture.
#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/ViewerFamily.h"
#include "shell/families/WideDiskFamily.h"
#include "shell/families/WideDiskRows.h"
#include "storage/RecorderFamily.h"

namespace shell {
namespace {

const DiskOperations kWideDiskOperations{
    .panel = {.list = &SourcePanel::filteredDiskList,
              .arrangeControls = &SourcePanel::restoreDiskControls,
              .fillList = &SourcePanel::fillFilteredDiskList,
              .chooseType = &SourcePanel::chooseFilteredType},
    .listedEntry = &RecordingLists::listedWideEntry,
    .selectEntry = &selectWideEntry,
    .exportRequest = &ExportLauncher::requestWideEntry,
    .copiesRecordingFiles = false,
    .copiedRows = &copiedRowsOfType};

}  // namespace

const ViewerFamily kWideDiskViewer{.storage = &storage::kWideDiskFamily,
                                   .fetchRoad = &PictureFetch::kWideRoad,
                                   .played = &PlayedFamilies::kWideDisk,
                                   .channels = &eightWideChannels,
                                   .timeSearch = &TimeSearch::kWideDisk,
                                   .timeSearchMpeg4 = &TimeSearch::kWideDisk,
                                   .blockSound = nullptr,
                                   .channelNames = &wideChannelNames,
                                   .disk = &kWideDiskOperations,
                                   .exportDialog = &kWideDiskExport};

}  // namespace shell
