// The export button, the list menu's Export All and Copy on the main form:
// their faces and bindings, the export launch (shell::ExportLauncher) that
// sees the form through the site made here, the form as an export dialog
// sees it, and the list copied to the clipboard.
#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTreeView>


#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/export/ListClipboardText.h"
#include "shell/source/ListRows.h"
#include "shell/source/RecordingLists.h"
#include "shell/source/SourcePanel.h"
#include "ui/MessageBoxes.h"

// Each button's press and release, and each menu action, runs its handler through shell::guarded.
// All four lists pop up the same ListMenu, so Export All and Copy are reachable from whichever
// list is on show.
void TMarlet::bindExportHandlers() {
    using shell::SkinImage;
    connect(btnShot, &SkinImage::mouseDown, this, shell::guarded([this] { btnShotMouseDown(btnShot); }));
    connect(btnShot, &SkinImage::mouseUp, this, shell::guarded([this] { btnShotMouseUp(btnShot); }));
    connect(btnExport, &SkinImage::mouseDown, this, shell::guarded([this] { btnExportMouseDown(btnExport); }));
    connect(btnExport, &SkinImage::mouseUp, this, shell::guarded([this] { btnExportMouseUp(btnExport); }));
    connect(ExportAll1, &QAction::triggered, this, shell::guarded([this] { ExportAll1Click(ExportAll1); }));
    connect(copy1, &QAction::triggered, this, shell::guarded([this] { copy1Click(copy1); }));
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm, lstvwRec}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The request gives the click point in viewport coordinates, so it is mapped from the
        // viewport, not the list, to place the menu under the pointer.
        connect(list, &QTreeView::customContextMenuRequested, this,
                [this, list](const QPoint& at) { ListMenu->popup(list->viewport()->mapToGlobal(at)); });
    }
}

// A press only swaps the face; the export itself waits for the release.
void TMarlet::btnExportMouseDown(QObject*) { btnExport->loadFace(shell::SkinFace::ExportPressed); }

void TMarlet::btnExportMouseUp(QObject*) {
    // The face returns to Export before the shown picture's export starts, so the button looks
    // released while it runs.
    btnExport->loadFace(shell::SkinFace::Export);
    exportLauncher_.exportShown();
}

// Commands and live values are lambdas that capture the form. They are run when the launcher asks,
// so diskFamily() and FileMode are read then, not when the site is built. A disk or mode change in
// between is still seen.
shell::ExportLauncher::Site TMarlet::exportLaunchSite() {
    return {.parent = this,
            .exportState = Export,
            .window = Window,
            .source = Source,
            .view = View,
            .videoStandard = Position.VideoStandard,
            .fileMode = [this] { return FileMode->isChecked(); },
            .pause = [this] { PlayToPause(); },
            .diskRowRequest = [this] { return diskFamily().disk->exportRequest; },
            .copiesRecordingFiles = [this] { return diskFamily().disk->copiesRecordingFiles; },
            .selectDiskRow = [this](int32_t row) {
                // The disk list's row is moved first; selectDiskRow then takes it up without
                // drawing a picture.
                shell::selectRow(DisklstvwRec, row);
                selectDiskRow(shell::Draw::No);
            },
            .reselectFile = [this] { selectFileRow(shell::Draw::No); },
            .dialogHost = [this] { return exportDialogHost(); }};
}

// Unlike the launch site, fileMode here is read once, when the host is built. The three family
// lookups capture nothing and resolve through NoxTool and the family rows.
shell::ExportDialogHost TMarlet::exportDialogHost() {
    return {.owner = this,
            .exportState = Export,
            .view = View,
            .source = Source,
            .window = Window,
            .recording = Position.Recording,
            .fileMode = FileMode->isChecked(),
            .diskFamily = [](int disk) -> const storage::RecorderFamily& { return NoxTool.familyOf(disk); },
            .fileFamily = [](const TVodFileRow& file) -> const storage::RecorderFamily& {
                return storage::familyOfFile(file);
            },
            .exportFamily = [](const storage::RecorderFamily& family) -> const shell::ExportDialogFamily& {
                // A storage family without a row of its own falls back to the first row, as
                // familyOfDisk does. The dialog description of that row is returned.
                return *familyOfDisk(family).exportDialog;
            },
            .overlayState = [this] { return snapshotOverlayState(); },
            .forgetFix = [this] { Telemetry.forgetFix(); },
            .handOnTelemetry = [this](const telemetry::PictureGpsOutcome& outcome) {
                handOnPictureTelemetry(outcome, true);
            },
            .reselectDiskRow = [this] { selectDiskRow(shell::Draw::No); },
            .reselectFileRow = [this] { selectFileRow(shell::Draw::No); }};
}

// Export All from the list menu hands straight to the launcher.
void TMarlet::ExportAll1Click(QObject*) { exportLauncher_.exportAll(); }

// --- Copy: the list to the clipboard -------------------------------------------------------------
void TMarlet::copy1Click(QObject*) {
    // Playback is paused before the list is read.
    PlayToPause();
    std::optional<shell::CopiedList> copied;
    if (FileMode->isChecked()) {
        // An empty folder list leaves the clipboard as it was.
        if (FileListBox1->count() == 0) return;
        // A type with no file rows copies an empty list rather than nothing.
        copied = shell::CopiedList{
            .kind = shell::RecordingListKind::Files,
            .rows = shell::RecordingLists::fileRowsOfType(Source).value_or(std::vector<shell::ListedRecording>{})};
    } else if (Source.CurDisk != -1) {
        const shell::DiskOperations& disk = *diskFamily().disk;
        // The alarm list counts as chosen only while the disk filter sits on the 5802 alarm item.
        // The 5802 alarm records and their count come from NoxTool.
        copied = disk.copiedRows({.source = Source,
                                  .listed = disk.listedEntry,
                                  .alarmList = rgDiskRecType->itemIndex() == shell::SourcePanel::kAlarmItem5802,
                                  .alarmRecords = NoxTool.Alarm5802Records,
                                  .alarmCount = NoxTool.Alarm5802Count});
        // A type the disk has no rows for is reported. The filter shows the type in use again,
        // focus goes to Panel1, and the clipboard is left untouched.
        if (!copied) {
            ui::showQuillonBox(shell::messageText(shell::MessageText::NoSuchType), ui::MessageIcon::Information);
            rgRecType->setItemIndex(Source.CurRecType);
            Panel1->setFocus();
            return;
        }
    }
    // The rows are rendered with the current video standard.
    const QString text = copied ? shell::ListClipboardText(copied->kind, copied->rows, Position.VideoStandard) : QString();
    QGuiApplication::clipboard()->setText(text);
}
