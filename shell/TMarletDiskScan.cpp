// The disk scan of the main form: the recorder disks of drives 0 to 18 in
// the drive box, the first one with entries loaded, filed and listed; and the
// Disk Mode controls that a 5802 disk rearranges for its two lists.
#include <QComboBox>
#include <QTreeView>

#include <algorithm>

#include "shell/RecordingListModel.h"
#include "shell/TMarlet.h"
#include "shell/common/MessageBoxes.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "storage/DiskScan.h"

namespace {

constexpr int kNoRecordText = 8;
// The least height of the filter's one line of items.
constexpr int kFilterHeight5802 = 30;

const QStringList& diskRecTypes() {
    static const QStringList types = {QStringLiteral("All"), QStringLiteral("Manual"),
                                      QStringLiteral("Alarm / Motion"), QStringLiteral("Rec in"),
                                      QStringLiteral("Timer")};
    return types;
}

void reportDiskWithoutEntries(int diskNumber) {
    shell::showPlainMessage(QString::fromLatin1(shell::messageText(kNoRecordText)) + QStringLiteral("Disk ") +
                            QString::number(diskNumber));
}

}  // namespace

bool TMarlet::ScanDisks() {
    ClearRTEntries();
    restoreDiskControls();
    // The rows of a disk scanned before are no longer the tables' rows, and
    // until a 5802 disk is found again the disk list is the list in use.
    diskRows_->clear();
    if (!listView5802All->isHidden() || !listView5802Alarm->isHidden()) {
        listView5802All->hide();
        listView5802Alarm->hide();
        DisklstvwRec->show();
    }
    const DiskScanTables tables{EntryTable, EntryTableWide, EntryTable5802, DiskIndexLists, DiskIndexCounts};
    const DiskScanResult result = ScanRecorderDisks(NoxTool, tables, reportDiskWithoutEntries);
    if (result.lastRepairedEnd != 0) EntryEnd = result.lastRepairedEnd;
    for (const ScannedDisk& disk : result.disks) cboDrive->addItem(QString::fromStdString(DriveListText(disk)));
    const bool is5802 = result.currentFamily == kFormat5802;
    // Only the disk on show decides the filter.
    if (is5802) arrangeDiskControlsFor5802();
    if (!result.found()) return false;

    CurDisk = result.currentDisk;
    cboDrive->setCurrentIndex(0);
    if (rgDiskRecType->ItemIndex() != 0 || CurRecType != 0) {
        rgDiskRecType->setItemIndex(0);
        rgDiskRecTypeClick(rgDiskRecType);
    }
    if (!is5802) {
        SetupDiskList();
        FillDiskList(0);
    }
    return true;
}

// The filter keeps "All" and "Alarm / Motion" in one line, and the list
// grows up into the room the filter gave.
void TMarlet::arrangeDiskControlsFor5802() {
    rgDiskRecType->setItems({QStringLiteral("All"), QStringLiteral("Alarm / Motion")});
    const int filterHeight = rgDiskRecType->height();
    const int oneLine = std::max(kFilterHeight5802, rgDiskRecType->minimumSizeHint().height());
    if (diskListRaise_ == 0 && filterHeight > oneLine) {
        diskListRaise_ = filterHeight - oneLine;
        rgDiskRecType->resize(rgDiskRecType->width(), oneLine);
        DisklstvwRec->setGeometry(DisklstvwRec->geometry().adjusted(0, -diskListRaise_, 0, 0));
    }
    for (QTreeView* list : {listView5802All, listView5802Alarm}) {
        list->setGeometry(list->x(), DisklstvwRec->y(), list->width(), DisklstvwRec->height());
    }
}

void TMarlet::restoreDiskControls() {
    if (diskListRaise_ == 0 && rgDiskRecType->count() == diskRecTypes().size()) return;
    rgDiskRecType->resize(rgDiskRecType->width(), rgDiskRecType->height() + diskListRaise_);
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm}) {
        list->setGeometry(list->geometry().adjusted(0, diskListRaise_, 0, 0));
    }
    diskListRaise_ = 0;
    rgDiskRecType->setItems(diskRecTypes());
    rgDiskRecType->setItemIndex(0);
}
