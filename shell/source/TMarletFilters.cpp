// The record-type filters of both modes and the change handler of the drive
// and folder controls.
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "storage/TNoxTool.h"
#include "ui/MessageBoxes.h"

namespace {

constexpr int kAlarmItem5802 = 1;  // the filter's "Alarm / Motion" item

int32_t countOf(const TIndexCounts& counts, int type) {
    return type >= 0 && type < kRecTypeCount ? counts[size_t(type)] : 0;
}

}  // namespace

// The group shows the type in use again (without running its filter, so the
// list and its selection stay) and the focus leaves the group.
void TMarlet::refuseEmptyType(shell::RadioGroup* group) {
    ui::showQuillonBox(shell::messageText(shell::MessageText::NoSuchType), ui::MessageIcon::Information);
    group->setItemIndex(Source.CurRecType);
    Panel1->setFocus();
}

void TMarlet::rgDiskRecTypeClick(QObject*) {
    Source.Shown5802Row = -1;
    if (!(this->*diskFamily().disk->chooseType)(rgDiskRecType->itemIndex())) return;
    selectDiskRow(shell::Draw::Yes);
}

bool TMarlet::chooseFilteredType(int item) {
    SetupDiskList();
    if (countOf(Source.DiskIndexCounts, item) <= 0) {
        refuseEmptyType(rgDiskRecType);
        return false;
    }
    offerTimeSearch(true);
    Source.CurRecType = item;
    listView5802All->hide();
    listView5802Alarm->hide();
    DisklstvwRec->show();
    FillDiskList(0);
    return true;
}

// The two lists fill once, when the filter first shows one of them.
bool TMarlet::choose5802Type(int item) {
    const bool alarms = item == kAlarmItem5802;
    const int32_t count = alarms ? NoxTool.Alarm5802Count : countOf(Source.DiskIndexCounts, item);
    if (listView5802All->model()->rowCount() == 0) {
        SetupDiskListColumns(listView5802All, 0);
        SetupDiskListColumns(listView5802Alarm, shell::RecordingLists::kAlarmListKind);
        Fill5802List(listView5802All, 0);
        Fill5802List(listView5802Alarm, shell::RecordingLists::kAlarmListKind);
    }
    if (count <= 0) {
        refuseEmptyType(rgDiskRecType);
        return false;
    }
    offerTimeSearch(!alarms);
    Source.CurRecType = item;
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm}) list->hide();
    (item == 0 ? listView5802All : listView5802Alarm)->show();
    return true;
}

void TMarlet::offerTimeSearch(bool offered) {
    for (QWidget* control : {static_cast<QWidget*>(dtpDate), static_cast<QWidget*>(dtpTime),
                             static_cast<QWidget*>(go_pic)}) {
        control->setEnabled(offered);
    }
}

void TMarlet::rgRecTypeClick(QObject*) {
    const int item = rgRecType->itemIndex();
    if (countOf(Source.FileIndexCounts, item) <= 0) {
        refuseEmptyType(rgRecType);
        return;
    }
    Source.CurRecType = item;
    FillFileList(0);
    selectFileRow(shell::Draw::No);
}

// The drive box of Disk Mode only lists the disks found: choosing another
// line changes neither the disk shown nor its lists.
void TMarlet::cboDriveChange(QObject*) {
    channelButtons_.showAllChannels();
    if (DiskMode->isChecked() || (Position.Recording.PictureRateTable != 0 && View.MuxType != 0)) OffClick(nullptr);
    if (!folder_.shown().isEmpty()) Source.FileDir = folder_.shown();
}
