// The record-type filters of both modes and the change handler of the drive
// and folder controls.
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/common/MessageBoxes.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "storage/TNoxTool.h"

namespace {

constexpr int kNoSuchTypeText = 10;
constexpr int kAlarmItem5802 = 1;

bool disk5802(const TMarlet& form) {
    return form.CurDisk >= 0 && form.CurDisk <= TNoxTool::kMaxDrive && NoxTool.Disk5802Flags[form.CurDisk] == 1;
}

int32_t countOf(const TIndexCounts& counts, int type) {
    return type >= 0 && type < kRecTypeCount ? counts[size_t(type)] : 0;
}

// A type without rows is refused: the group shows the type in use again
// (without running its filter, so the list and its selection stay) and the
// focus leaves the group.
void refuseEmptyType(TMarlet& form, shell::RadioGroup* group) {
    shell::showQuillonBox(QString::fromLatin1(shell::messageText(kNoSuchTypeText)), shell::MessageIcon::Information);
    group->setItemIndex(form.CurRecType);
    form.Panel1->setFocus();
}

// What the "Off" entry of the multiplexer menu does: no multiplexer, and the
// current row shown again.
void switchMultiplexerOff(TMarlet& form) {
    form.MuxType = 0;
    if (form.FileMode->isChecked()) form.lstvwRecFileClick(form.lstvwRec);
    else form.NVRlstvwRecClick(form.DisklstvwRec);
}

}  // namespace

void TMarlet::rgDiskRecTypeClick(QObject*) {
    Shown5802Row = -1;
    const int item = rgDiskRecType->ItemIndex();
    const bool is5802 = disk5802(*this);
    const bool alarms = is5802 && item == kAlarmItem5802;
    const int32_t count = alarms ? NoxTool.Alarm5802Count : countOf(DiskIndexCounts, item);

    if (!is5802) {
        SetupDiskList();
    } else if (listView5802All->model()->rowCount() == 0) {
        SetupDiskListColumns(listView5802All, 0);
        SetupDiskListColumns(listView5802Alarm, kAlarmItem5802);
        Fill5802List(listView5802All, 0);
        Fill5802List(listView5802Alarm, kAlarmItem5802);
    }
    if (count <= 0) {
        refuseEmptyType(*this, rgDiskRecType);
        return;
    }
    // Alarm records are not searched by time.
    for (QWidget* control : {static_cast<QWidget*>(dtpDate), static_cast<QWidget*>(dtpTime),
                             static_cast<QWidget*>(go_pic)}) {
        control->setEnabled(!alarms);
    }
    CurRecType = item;
    if (is5802) {
        for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm}) list->hide();
        (item == 0 ? listView5802All : listView5802Alarm)->show();
    } else {
        listView5802All->hide();
        listView5802Alarm->hide();
        DisklstvwRec->show();
        FillDiskList(0);
    }
    NVRlstvwRecClick(DisklstvwRec);
}

void TMarlet::rgRecTypeClick(QObject*) {
    const int item = rgRecType->ItemIndex();
    if (countOf(FileIndexCounts, item) <= 0) {
        refuseEmptyType(*this, rgRecType);
        return;
    }
    CurRecType = item;
    FillFileList(0);
    lstvwRecFileClick(nullptr);
}

// The drive box of Disk Mode only lists the disks found: choosing another
// line changes neither the disk shown nor its lists.
void TMarlet::cboDriveChange(QObject*) {
    SelChannel = 0;
    if (DiskMode->isChecked() || (NoxTool.PictureRateTable != 0 && MuxType != 0)) switchMultiplexerOff(*this);
    if (!shownFolder_.isEmpty()) FileDir = shownFolder_;
}
