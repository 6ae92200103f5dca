// The 5802 disk family as the viewer meets it: a stream of headers, each
// with the pictures of up to sixteen cameras, listed whole ("All") or by
// its alarm records; its export requests.
#include <array>
#include <tuple>

#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/Disk5802Family.h"
#include "shell/families/ViewerFamily.h"
#include "storage/RecorderFamily.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

// The alarm list's recording is the one its last click chose, kept as words.
ExportLaunch exportRequest(const MarletSource& source, int32_t selChannel, exporting::TExportRequest request) {
    if (source.CurRecType == 1) {
        TEntryRow5802 alarm{};
        const std::array<uint32_t, 5>& words = source.AlarmEntry5802;
        std::tie(alarm.LastSector, alarm.FirstSector, alarm.LastPosition, alarm.FirstPosition, alarm.PositionCount) =
            std::tie(words[0], words[1], words[2], words[3], words[4]);
        request.Entry5802 = alarm;
        return ExportLauncher::requestForChannels(request, source.AlarmChannels5802, selChannel);
    }
    request.Entry5802 =
        ExportLauncher::rowCopy<TEntryRow5802>(source.diskRow(source.EntryTable5802, TEntryRow5802::kBytes));
    if (!request.Entry5802) return {};
    return ExportLauncher::requestForChannels(request, request.Entry5802->ChannelMask, selChannel);
}

const DiskOperations kDisk5802Operations{
    .panel = {.list = &SourcePanel::diskList5802,
              .arrangeControls = &SourcePanel::arrangeDiskControlsFor5802,
              .fillList = &SourcePanel::keep5802Lists,
              .chooseType = &SourcePanel::choose5802Type},
    .listedEntry = nullptr,
    .selectEntry = &select5802Entry,
    .exportRequest = &exportRequest,
    .copiesRecordingFiles = false,
    .copiedRows = &copied5802Rows};

}  // namespace

const ViewerFamily kDisk5802Viewer{.storage = &storage::kDisk5802Family,
                                   .fetchRoad = &kDisk5802Road,
                                   .played = &PlayedFamilies::k5802Disk,
                                   .channels = &sixteenCameras,
                                   .timeSearch = &kDisk5802Search,
                                   .timeSearchMpeg4 = &kDisk5802Search,
                                   .blockSound = nullptr,
                                   .channelNames = nullptr,
                                   .disk = &kDisk5802Operations,
                                   .exportDialog = &kDisk5802Export};

}  // namespace shell
