// The default disk family as the viewer meets it: JPEG and MPEG-4 disks
// listed by type, whose recordings copy as recording files; the rows of its
// lists, its export requests and where its blocks' sound is read.
#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/DefaultDiskFamily.h"
#include "shell/families/ViewerFamily.h"
#include "shell/playback/BlockSound.h"
#include "storage/RecorderFamily.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

std::optional<ListedRecording> listedEntry(const MarletSource& source, int32_t row) {
    return RecordingLists::listedByTimes<TEntryRow>(source.EntryTable, row);
}

// Every camera of the recording is exported.
ExportLaunch exportRequest(const MarletSource& source, int32_t, exporting::TExportRequest request) {
    request.Entry = ExportLauncher::rowCopy<TEntryRow>(source.diskRow(source.EntryTable, TEntryRow::kBytes));
    if (!request.Entry) return {};
    return {.request = request};
}

bool soundInDiskEntry(const MarletSource& source, BlockSoundSource& sound) {
    const std::optional<TEntryRow> entry = TEntryRow::read(source.diskRow(source.EntryTable, sizeof(TEntryRow)));
    if (!entry) return false;
    sound.entryFirstSector = entry->FirstSector;
    return true;
}

const DiskOperations kDefaultDiskOperations{
    .panel = {.list = &SourcePanel::filteredDiskList,
              .arrangeControls = &SourcePanel::restoreDiskControls,
              .fillList = &SourcePanel::fillFilteredDiskList,
              .chooseType = &SourcePanel::chooseFilteredType},
    .listedEntry = &listedEntry,
    .selectEntry = &selectDefaultEntry,
    .exportRequest = &exportRequest,
    .copiesRecordingFiles = true,
    .copiedRows = &copiedRowsOfType};

}  // namespace

const ViewerFamily kDefaultDiskViewer{.storage = &storage::kDefaultDiskFamily,
                                      .fetchRoad = &kDefaultDiskRoad,
                                      .played = &PlayedFamilies::kDefaultDisk,
                                      .channels = &channelsByPicture,
                                      .timeSearch = &kDefaultDiskJpegSearch,
                                      .timeSearchMpeg4 = &kDefaultDiskMpeg4Search,
                                      .blockSound = &soundInDiskEntry,
                                      .channelNames = nullptr,
                                      .disk = &kDefaultDiskOperations,
                                      .exportDialog = &kDefaultDiskExport};

}  // namespace shell
