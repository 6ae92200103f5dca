// The 5802 disk family as the viewer meets it: a stream of headers, each
// with the pictures of up to sixteen cameras, listed whole ("All") or by
// its alarm records.
#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/Disk5802Family.h"
#include "shell/families/ViewerFamily.h"
#include "storage/RecorderFamily.h"

namespace shell {
namespace {

const DiskOperations kDisk5802Operations{
    .panel = {.list = &SourcePanel::diskList5802,
              .arrangeControls = &SourcePanel::arrangeDiskControlsFor5802,
              .fillList = &SourcePanel::keep5802Lists,
              .chooseType = &SourcePanel::choose5802Type},
    .listedEntry = nullptr,
    .selectEntry = &select5802Entry,
    .exportRequest = &ExportLauncher::request5802Entry,
    .copiesRecordingFiles = false,
    .copiedRows = &copied5802Rows};

}  // namespace

const ViewerFamily kDisk5802Viewer{.storage = &storage::kDisk5802Family,
                                   .fetchRoad = &PictureFetch::kStreamRoad,
                                   .played = &PlayedFamilies::k5802Disk,
                                   .channels = &sixteenCameras,
                                   .timeSearch = &TimeSearch::kDisk5802,
                                   .timeSearchMpeg4 = &TimeSearch::kDisk5802,
                                   .blockSound = nullptr,
                                   .channelNames = nullptr,
                                   .disk = &kDisk5802Operations,
                                   .exportDialog = &kDisk5802Export};

}  // namespace shell
