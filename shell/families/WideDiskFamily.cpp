// The wide disk family as the viewer meets it: eight cameras in the cells of
// a split view, whose rows carry each camera's name and first picture; the
// rows of its lists and its export requests.
#include "shell/export/ExportDialogFamilies.h"
#include "shell/families/ViewerFamily.h"
#include "shell/families/WideDiskFamily.h"
#include "shell/families/WideDiskRows.h"
#include "storage/RecorderFamily.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

std::optional<ListedRecording> listedEntry(const MarletSource& source, int32_t row) {
    return RecordingLists::listedByTimes<TEntryRowWide>(source.EntryTableWide, row);
}

ExportLaunch exportRequest(const MarletSource& source, int32_t selChannel, exporting::TExportRequest request) {
    const std::span<const uint8_t> row = source.diskRow(source.EntryTableWide, TEntryRowWide::kBytes);
    request.WideEntry = ExportLauncher::rowCopy<TEntryRowWide>(row);
    if (!request.WideEntry) return {};
    // The check takes the mask with the three reserved bytes behind it as one word.
    const uint32_t maskWord =
        records::ByteReader(row).u32le(records::kFieldOffset<&TEntryRowWide::ChannelMask>).value_or(0);
    return ExportLauncher::requestForChannels(request, maskWord, selChannel);
}

const DiskOperations kWideDiskOperations{
    .panel = {.list = &SourcePanel::filteredDiskList,
              .arrangeControls = &SourcePanel::restoreDiskControls,
              .fillList = &SourcePanel::fillFilteredDiskList,
              .chooseType = &SourcePanel::chooseFilteredType},
    .listedEntry = &listedEntry,
    .selectEntry = &selectWideEntry,
    .exportRequest = &exportRequest,
    .copiesRecordingFiles = false,
    .copiedRows = &copiedRowsOfType};

}  // namespace

const ViewerFamily kWideDiskViewer{.storage = &storage::kWideDiskFamily,
                                   .fetchRoad = &kWideDiskRoad,
                                   .played = &PlayedFamilies::kWideDisk,
                                   .channels = &eightWideChannels,
                                   .timeSearch = &kWideDiskSearch,
                                   .timeSearchMpeg4 = &kWideDiskSearch,
                                   .blockSound = nullptr,
                                   .channelNames = &wideChannelNames,
                                   .disk = &kWideDiskOperations,
                                   .exportDialog = &kWideDiskExport};

}  // namespace shell
