// The recording lists on the main form: the handlers that fill them, through
// their class (shell::RecordingLists), and the File Mode state with nothing
// to show.
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>

#include "shell/source/ListRows.h"
#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"
#include "ui/MessageBoxes.h"

// Does nothing when either widget is null. Otherwise the target takes the source's geometry.
void TMarlet::CopyListGeometry(QWidget* source, QWidget* target) {
    if (!source || !target) return;
    target->setGeometry(source->geometry());
}

void TMarlet::SetupDiskListColumns(QTreeView* list, int kind) { lists_.setupDiskListColumns(list, kind); }

void TMarlet::SetupDiskList() { SetupDiskListColumns(DisklstvwRec, 0); }

void TMarlet::SetupFileList() { lists_.setupFileList(); }

// Nothing changes when the refill is refused. An entry of -1 keeps Source.CurEntry; any other
// value replaces it before the row is selected and drawn.
void TMarlet::FillDiskList(int entry) {
    if (!refillDiskRows()) return;
    if (entry != -1) Source.CurEntry = entry;
    selectDiskRow(shell::Draw::Yes);
}

// Refuses in File Mode and when CurDisk lies outside 0..TNoxTool::kMaxDrive. Otherwise lists_
// refills from the disk family's listedEntry.
bool TMarlet::refillDiskRows() {
    if (FileMode->isChecked() || Source.CurDisk < 0 || Source.CurDisk > TNoxTool::kMaxDrive) return false;
    return lists_.refillDiskRows(diskFamily().disk->listedEntry);
}

// Filled restarts at entry 0. NoRows shows the message only when ReportEmpty5802 is 1. NotAList
// changes nothing.
void TMarlet::Fill5802List(QTreeView* list, int kind) {
    switch (lists_.fill5802List(list, kind, NoxTool.Alarm5802Records, NoxTool.Alarm5802Count)) {
        case shell::RecordingLists::Fill5802::Filled: Source.CurEntry = 0; break;
        case shell::RecordingLists::Fill5802::NoRows:
            if (Source.ReportEmpty5802 == 1) {
                ui::showQuillonBox(shell::messageText(shell::MessageText::NoSuchType), ui::MessageIcon::Information);
            }
            break;
        case shell::RecordingLists::Fill5802::NotAList: break;
    }
}

// Follows the same pattern as FillDiskList. The progress bar is hidden only after a refill
// succeeds.
void TMarlet::FillFileList(int entry) {
    if (!refillFileRows()) return;
    ProgressBar1->hide();
    if (entry != -1) Source.CurEntry = entry;
    selectFileRow(shell::Draw::Yes);
}

// Refuses outside File Mode and when the folder lists no files, so lists_ is never asked to refill
// from an empty folder.
bool TMarlet::refillFileRows() {
    if (!FileMode->isChecked()) return false;
    if (FileListBox1->count() == 0) return false;
    return lists_.refillFileRows();
}

// A nonzero reset puts the position bar back at 0. The file list's row is selected only when the
// disk list has no selected row.
void TMarlet::lstvwNoFile(int reset) {
    if (reset != 0) tbPicSel->setValue(0);
    if (shell::selectedRow(DisklstvwRec) < 0) shell::selectRow(lstvwRec, Source.CurEntry);
    ShowNoRecordState();
    lblPicTime->hide();
    BitBtn0->hide();
    Mux_Up_Dn->hide();
    channelButtons_.BtnListVisible(false);
}
