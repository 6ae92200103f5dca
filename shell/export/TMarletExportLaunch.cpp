// Launching exports from the main form: the export button for the recording
// on show, the list menu's Export All for every row of a default-format
// disk's list, one dialog after the other, and the list menu's Copy. The
// request handed to the dialog carries copies of the rows, never pointers
// into the form's tables.
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTreeView>

#include <algorithm>

#include "platform/FolderEntries.h"
#include "shell/SaveFileDialog.h"
#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/export/ExportLaunchRules.h"
#include "shell/export/ExportNaming.h"
#include "shell/export/ListClipboardText.h"
#include "shell/export/TExport.h"
#include "shell/source/ListRows.h"
#include "shell/source/RecordingLists.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"
#include "ui/MessageBoxes.h"

namespace {

// The wide row's channel mask is read as a little-endian 32-bit word at this byte offset. A row
// too short to hold it yields 0.
constexpr size_t kWideChannelMaskByte = 24;
constexpr int kMax5802ClipboardRows = 8001;
constexpr int kAlarmFilter = 1;

// An empty span gives no row; otherwise the result is whatever Row::read returns for the bytes.
template <class Row>
std::optional<Row> rowOf(std::span<const uint8_t> bytes) {
    return bytes.empty() ? std::nullopt : Row::read(bytes);
}

}  // namespace

void TMarlet::bindExportHandlers() {
    using shell::SkinImage;
    connect(btnShot, &SkinImage::mouseDown, this, shell::guarded([this] { btnShotMouseDown(btnShot); }));
    connect(btnShot, &SkinImage::mouseUp, this, shell::guarded([this] { btnShotMouseUp(btnShot); }));
    connect(btnExport, &SkinImage::mouseDown, this, shell::guarded([this] { btnExportMouseDown(btnExport); }));
    connect(btnExport, &SkinImage::mouseUp, this, shell::guarded([this] { btnExportMouseUp(btnExport); }));
    connect(ExportAll1, &QAction::triggered, this, shell::guarded([this] { ExportAll1Click(ExportAll1); }));
    connect(copy1, &QAction::triggered, this, shell::guarded([this] { copy1Click(copy1); }));
    // For a tree view, customContextMenuRequested gives the point in viewport coordinates. The
    // point is mapped from the viewport to global coordinates for popup.
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm, lstvwRec}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QTreeView::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ListMenu->popup(list->viewport()->mapToGlobal(at)); });
    }
}

// The pressed face is shown on mouse down; the normal face comes back on mouse up.
void TMarlet::btnExportMouseDown(QObject*) { btnExport->loadFace(shell::SkinFace::ExportPressed); }

// Playback is paused, and BatchExport is cleared so that a single export is never treated as a
// batch row.
void TMarlet::btnExportMouseUp(QObject*) {
    btnExport->loadFace(shell::SkinFace::Export);
    PlayToPause();
    Export.BatchExport = 0;
    const ExportLaunch launch = currentExportRequest();
    // A channel the recording does not hold shows a message. A missing request, such as no
    // selected row, ends silently.
    if (launch.channelMissing) {
        ui::showQuillonBox(shell::messageText(shell::MessageText::NoSuchType), ui::MessageIcon::Information);
        return;
    }
    if (!launch.request) return;
    openExportDialog(*launch.request);
    // After the dialog returns, file mode reselects the file row without drawing.
    if (FileMode->isChecked()) selectFileRow(shell::Draw::No);
}

TMarlet::ExportLaunch TMarlet::currentExportRequest() {
    const int32_t disk = Source.CurDisk;
    exporting::TExportRequest request;
    request.Disk = disk;
    request.VideoStandard = Position.VideoStandard;
    request.MuxType = View.shownMuxType();
    // DiskReadFlag is set only when CurDisk indexes DiskReadFlag; otherwise the request keeps its
    // default.
    if (disk >= 0 && disk < int32_t(Source.DiskReadFlag.size())) {
        request.DiskReadFlag = Source.DiskReadFlag[size_t(disk)] != 0 ? 1 : 0;
    }
    // In file mode the request carries a copy of the selected file row and skips the channel
    // check.
    if (FileMode->isChecked()) {
        const TVodFileRow* file = Source.selectedFile();
        if (!file) return {};
        request.FileEntry = *file;
        return {.request = request};
    }
    if (disk < 0) return {};
    // The disk family's exportRequest is a pointer to a member function, called on this. It picks
    // one of the request builders below.
    return (this->*diskFamily().disk->exportRequest)(request);
}

TMarlet::ExportLaunch TMarlet::requestDefaultEntry(exporting::TExportRequest request) const {
    request.Entry = rowOf<TEntryRow>(Source.diskRow(Source.EntryTable, TEntryRow::kBytes));
    if (!request.Entry) return {};
    return {.request = request};
}

TMarlet::ExportLaunch TMarlet::requestWideEntry(exporting::TExportRequest request) const {
    const std::span<const uint8_t> row = Source.diskRow(Source.EntryTableWide, TEntryRowWide::kBytes);
    request.WideEntry = rowOf<TEntryRowWide>(row);
    if (!request.WideEntry) return {};
    return requestForChannels(request, records::ByteReader(row).u32le(kWideChannelMaskByte).value_or(0));
}

// The alarm list's recording is the one its last click chose, kept as words.
TMarlet::ExportLaunch TMarlet::request5802Entry(exporting::TExportRequest request) const {
    // For record type 1, the alarm entry is rebuilt from the five stored words. They are taken in
    // the order LastSector, FirstSector, LastPosition, FirstPosition, PositionCount, and checked
    // against the stored alarm channel mask.
    if (Source.CurRecType == 1) {
        TEntryRow5802 alarm{};
        const std::array<uint32_t, 5>& words = Source.AlarmEntry5802;
        std::tie(alarm.LastSector, alarm.FirstSector, alarm.LastPosition, alarm.FirstPosition, alarm.PositionCount) =
            std::tie(words[0], words[1], words[2], words[3], words[4]);
        request.Entry5802 = alarm;
        return requestForChannels(request, Source.AlarmChannels5802);
    }
    request.Entry5802 = rowOf<TEntryRow5802>(Source.diskRow(Source.EntryTable5802, TEntryRow5802::kBytes));
    if (!request.Entry5802) return {};
    return requestForChannels(request, request.Entry5802->ChannelMask);
}

TMarlet::ExportLaunch TMarlet::requestForChannels(const exporting::TExportRequest& request,
                                                  uint32_t channelMask) const {
    // A mask without the selected channel yields channelMissing and no request, which the export
    // button turns into a message.
    if (!shell::channelRecorded(channelMask, View.SelChannel)) return {.channelMissing = true};
    return {.request = request};
}

shell::ExportDialogHost TMarlet::exportDialogHost() {
    // The lambdas capture this, so the host must not be used after the form is gone.
    return {.owner = this,
            .exportState = Export,
            .view = View,
            .source = Source,
            .window = Window,
            .recording = Position.Recording,
            .fileMode = FileMode->isChecked(),
            .exportFamilyOf = &TMarlet::exportFamilyOf,
            .fileExportFamily = [](const TVodFileRow& file) { return fileFamily(file).exportFamily; },
            .overlayState = [this] { return snapshotOverlayState(); },
            .forgetFix = [this] { Telemetry.forgetFix(); },
            .handOnTelemetry = [this](const telemetry::PictureGpsOutcome& outcome) {
                handOnPictureTelemetry(outcome, true);
            },
            .reselect = [this](bool fileList) {
                if (fileList) {
                    selectFileRow(shell::Draw::No);
                } else {
                    selectDiskRow(shell::Draw::No);
                }
            }};
}

void TMarlet::openExportDialog(const exporting::TExportRequest& request) {
    // The dialog is a local object, so it is destroyed when this function returns after run().
    TExport dialog(exportDialogHost(), request);
    dialog.run();
}

// Export All first selects row 0 so that CurDisk and CurRecType reflect the list. It then stops in
// file mode, with no disk, or when the disk family does not copy recording files.
void TMarlet::ExportAll1Click(QObject*) {
    PlayToPause();
    shell::selectRow(DisklstvwRec, 0);
    selectDiskRow(shell::Draw::No);
    const int32_t disk = Source.CurDisk;
    if (FileMode->isChecked() || disk == -1 || !diskFamily().disk->copiesRecordingFiles) return;
    if (Source.CurRecType < 0 || Source.CurRecType >= kRecTypeCount) return;
    // The number of rows exported is capped at kIndexListCapacity.
    const int32_t count = std::min(Source.DiskIndexCounts[size_t(Source.CurRecType)], kIndexListCapacity);
    if (count <= 0) return;
    // When the last snapshot folder cannot be written, the save box opens in the start folder
    // instead.
    if (!platform::isWritableFolder(QFile::encodeName(Export.ShotDir).toStdString())) Export.ShotDir = Window.StartDir;
    const QString chosen = shell::chooseSaveFile(
        this, {.startFolder = Export.ShotDir, .defaultName = QString(), .filter = QStringLiteral("AVI files (*.avi)")});
    if (chosen.isEmpty()) return;
    const shell::BatchName name = shell::exportAllName(chosen);
    // Every row's file is named from the batch name: it must be one name in a folder we may write to.
    const QFileInfo batch(name.batchFolder);
    // Every row's file is named from the batch name, so the batch name must be a single name
    // inside a writable folder.
    if (!shell::exportBase(batch.path(), batch.fileName()) ||
        !platform::isWritableFolder(QFile::encodeName(batch.path()).toStdString())) {
        ui::showQuillonBox(shell::messageText(shell::MessageText::PathMissing), ui::MessageIcon::Information);
        return;
    }
    Export.BatchFolder = name.batchFolder;
    Export.BatchExport = 1;
    Export.BatchCount = count;
    // The loop also stops once BatchExport is no longer 1, for example when a dialog's batch ends
    // or is cancelled.
    for (int32_t i = 0; i < count && Export.BatchExport == 1; ++i) {
        Export.BatchIndex = i;
        shell::selectRow(DisklstvwRec, i);
        // Reselecting the row loads that row's bytes; a row that cannot be read is skipped and
        // does not stop the batch.
        selectDiskRow(shell::Draw::No);
        const std::optional<TEntryRow> row = rowOf<TEntryRow>(Source.diskRow(Source.EntryTable, TEntryRow::kBytes));
        if (!row) continue;
        exporting::TExportRequest request;
        request.Entry = row;
        request.Disk = disk;
        request.VideoStandard = Position.VideoStandard;
        request.MuxType = View.shownMuxType();
        request.DiskReadFlag = Source.DiskReadFlag[size_t(disk)] != 0 ? 1 : 0;
        openExportDialog(request);
    }
}

// --- Copy: the list to the clipboard -------------------------------------------------------------
void TMarlet::copy1Click(QObject*) {
    PlayToPause();
    // If no branch below applies, kind stays empty and the clipboard is set to an empty string.
    std::optional<shell::RecordingListKind> kind;
    std::vector<shell::ListedRecording> rows;
    if (FileMode->isChecked()) {
        if (FileListBox1->count() == 0) return;
        kind = shell::RecordingListKind::Files;
        // A list that cannot be read gives an empty vector rather than an error.
        rows = shell::RecordingLists::fileRowsOfType(Source).value_or(std::vector<shell::ListedRecording>{});
    } else if (Source.CurDisk != -1 && currentDiskIs5802()) {
        // Alarm rows are listed when the disk record-type group has item 1 selected.
        const bool alarms = rgDiskRecType->itemIndex() == kAlarmFilter;
        // CurRecType is clamped to a valid index before DiskIndexCounts is read. The count is then
        // capped at 8001 rows.
        int count = alarms ? NoxTool.Alarm5802Count : Source.DiskIndexCounts[size_t(std::clamp(Source.CurRecType, 0, kRecTypeCount - 1))];
        count = std::min(count, kMax5802ClipboardRows);
        // With no rows, the message is shown, the record-type group goes back to CurRecType, and
        // focus returns to Panel1.
        if (count <= 0) {
            ui::showQuillonBox(shell::messageText(shell::MessageText::NoSuchType), ui::MessageIcon::Information);
            rgRecType->setItemIndex(Source.CurRecType);
            Panel1->setFocus();
            return;
        }
        kind = alarms ? shell::RecordingListKind::Alarms5802 : shell::RecordingListKind::Entries5802;
        rows = alarms ? shell::RecordingLists::alarmRows5802(NoxTool.Alarm5802Records, count)
                      : shell::RecordingLists::diskRowsOfType(Source, count, &shell::RecordingLists::listed5802Entry)
                            .value_or(std::vector<shell::ListedRecording>{});
    } else if (Source.CurDisk != -1) {
        kind = shell::RecordingListKind::DiskEntries;
        rows = shell::RecordingLists::diskRowsOfType(
                   Source, Source.DiskIndexCounts[size_t(std::clamp(Source.CurRecType, 0, kRecTypeCount - 1))],
                   diskFamily().disk->listedEntry)
                   .value_or(std::vector<shell::ListedRecording>{});
    }
    const QString text = kind ? shell::ListClipboardText(*kind, rows, Position.VideoStandard) : QString();
    QGuiApplication::clipboard()->setText(text);
}
