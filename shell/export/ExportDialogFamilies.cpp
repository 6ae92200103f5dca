// The export dialog's row of each family: how far its bars reach, how its
// previews follow them, how its previews and snapshots are composed and what
// its job covers.
#include "shell/export/ExportDialogFamilies.h"

#include "shell/export/ExportDialogHost.h"
#include "shell/export/ExportPreviews.h"
#include "shell/export/ExportSave.h"
#include "shell/source/SelectionRules.h"

namespace shell {
namespace {

// The main form's bar and the dialog's reach the same pictures.
int64_t blockPositions(const exporting::TExportRequest& request, ExportPreviews&) {
    // Without a disk row the maximum is 0; otherwise defaultPositionMaximum derives it from the
    // row's first and last sectors.
    return request.Entry ? defaultPositionMaximum(request.Entry->FirstSector, request.Entry->LastSector) : 0;
}

// As far as the recording's blocks reach, as the main form's bar.
int64_t widePositions(const exporting::TExportRequest& request, ExportPreviews& previews) {
    // Without a wide row the maximum is that of an empty span, widePositionMaximum(0, 0), rather
    // than a plain 0.
    if (!request.WideEntry) return widePositionMaximum(0, 0);
    // The last sector is asked of the previews instead of taken from the row's own fields.
    return widePositionMaximum(request.WideEntry->FirstSector, previews.wideLastSector());
}

// One position a stream header between the row's first and last.
int64_t streamPositions(const exporting::TExportRequest& request, ExportPreviews&) {
    // Without a 5802 row the bar has no positions.
    if (!request.Entry5802) return 0;
    // A row whose first position is 10 and last is 250 gives a maximum of 240.
    return int32_t(request.Entry5802->LastPosition - request.Entry5802->FirstPosition);
}

// Both times come from the disk row; with none the searches have no bounds.
std::optional<RowTimes> entryTimes(const exporting::TExportRequest& request) {
    if (!request.Entry) return std::nullopt;
    return RowTimes{request.Entry->StartTime, request.Entry->EndTime};
}

// As entryTimes, but from the recording file's row, which both file families use.
std::optional<RowTimes> fileTimes(const exporting::TExportRequest& request) {
    if (!request.FileEntry) return std::nullopt;
    return RowTimes{request.FileEntry->StartTime, request.FileEntry->EndTime};
}

// A wide or a 5802 row's times serve no search by date and time.
std::optional<RowTimes> noTimes(const exporting::TExportRequest&) { return std::nullopt; }

int64_t filePositions(const exporting::TExportRequest& request, ExportPreviews&) {
    // A missing file row counts as size 0.
    const uint64_t size = request.FileEntry ? request.FileEntry->FileSize : 0;
    // When filePositionMaximum yields no value for the size, the maximum falls back to 0.
    return filePositionMaximum(size).value_or(0);
}

}  // namespace

// The default disk family: bar positions over its sectors, previews that follow the block
// position, multiplexed pictures, searches by date and time, and a null reselectOnClose, so
// closing leaves the selection as it is.
const ExportDialogFamily kDefaultDiskExport{.positionMaximum = &blockPositions,
                                            .previewsStartCovered = false,
                                            .searchBoxes = true,
                                            .rowTimes = &entryTimes,
                                            .followBar = &ExportPreviews::followBlockPosition,
                                            .previewReads = &ExportPreviews::kDiskReads,
                                            .planPreview = &planMultiplexedPreview,
                                            .planSnapshot = &planMultiplexedSnapshot,
                                            .reselectOnClose = nullptr,
                                            .jobRange = &ExportSave::barRange};

// The wide family shares the disk reads and the bar range with the default one, but offers no date
// and time searches, follows the wide position and draws wide previews and snapshots.
const ExportDialogFamily kWideDiskExport{.positionMaximum = &widePositions,
                                         .previewsStartCovered = false,
                                         .searchBoxes = false,
                                         .rowTimes = &noTimes,
                                         .followBar = &ExportPreviews::followWidePosition,
                                         .previewReads = &ExportPreviews::kDiskReads,
                                         .planPreview = &planWidePreview,
                                         .planSnapshot = &planWideSnapshot,
                                         .reselectOnClose = nullptr,
                                         .jobRange = &ExportSave::barRange};

// Only this family opens its previews covered and hands the worker the stream range instead of the
// bar range; closing the dialog reselects the disk row.
const ExportDialogFamily kDisk5802Export{.positionMaximum = &streamPositions,
                                         .previewsStartCovered = true,
                                         .searchBoxes = false,
                                         .rowTimes = &noTimes,
                                         .followBar = &ExportPreviews::followStreamPosition,
                                         .previewReads = &ExportPreviews::kDiskReads,
                                         .planPreview = &planStreamPreview,
                                         .planSnapshot = &planStreamSnapshot,
                                         .reselectOnClose = &ExportDialogHost::reselectDiskRow,
                                         .jobRange = &ExportSave::streamRange};

// A plain recording file reads its previews from the file and otherwise matches the default disk
// family, except that closing reselects the File Mode row.
const ExportDialogFamily kRecordingFileExport{.positionMaximum = &filePositions,
                                              .previewsStartCovered = false,
                                              .searchBoxes = true,
                                              .rowTimes = &fileTimes,
                                              .followBar = &ExportPreviews::followBlockPosition,
                                              .previewReads = &ExportPreviews::kFileReads,
                                              .planPreview = &planMultiplexedPreview,
                                              .planSnapshot = &planMultiplexedSnapshot,
                                              .reselectOnClose = &ExportDialogHost::reselectFileRow,
                                              .jobRange = &ExportSave::barRange};

// An NVR file has no previews to set a range: it is exported whole.
const ExportDialogFamily kNvrFileExport{.positionMaximum = &filePositions,
                                        .previewsStartCovered = false,
                                        .searchBoxes = true,
                                        .rowTimes = &fileTimes,
                                        .followBar = nullptr,
                                        .previewReads = &ExportPreviews::kFileReads,
                                        .planPreview = &planMultiplexedPreview,
                                        .planSnapshot = &planMultiplexedSnapshot,
                                        .reselectOnClose = &ExportDialogHost::reselectFileRow,
                                        .jobRange = &ExportSave::wholeFileBarRange};

}  // namespace shell
