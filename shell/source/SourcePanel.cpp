// The recording-source side of the list panel: the disk scan into the drive
// box, the Disk Mode controls a 5802 disk rearranges for its two lists, the
// record-type filters of both modes and the switch between the modes.
#include "shell/source/SourcePanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeView>

#include <initializer_list>
#include <utility>

#include "shell/FolderDialog.h"
#include "shell/QuillonApplication.h"
#include "shell/TabStops.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/source/RecordingFolder.h"
#include "shell/source/RecordingLists.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletView.h"
#include "storage/DiskScan.h"
#include "storage/TNoxTool.h"
#include "storage/TypeIndex.h"
#include "ui/MessageBoxes.h"

namespace shell {

namespace {

// A scan that runs longer than this shows the window, so its progress is seen.
constexpr qint64 kShowWindowAfterMs = 500;

bool endRequested() {
    const auto* application = qobject_cast<QuillonApplication*>(QCoreApplication::instance());
    return application && application->endRequested();
}

const QStringList& diskRecTypes() {
    static const QStringList types = {QStringLiteral("All"), QStringLiteral("Manual"),
                                      QStringLiteral("Alarm / Motion"), QStringLiteral("Rec in"),
                                      QStringLiteral("Timer")};
    return types;
}

void reportDiskWithoutEntries(int diskNumber) {
    ui::showPlainMessage(messageText(MessageText::NoRecordIn) + QStringLiteral("Disk ") +
                         QString::number(diskNumber));
}

// Enabled, reachable by the tab key and shown, or none of these.
void offer(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* control : controls) {
        control->setEnabled(on);
        setTabStops({control}, on);
        control->setVisible(on);
    }
}

}  // namespace

SourcePanel::SourcePanel(State state, Site site) : state_(state), site_(std::move(site)) {}

const SourcePanel::FamilyOperations& SourcePanel::diskOperations() const {
    return site_.familyOperations(state_.tool.familyOf(state_.source.CurDisk));
}

QTreeView* SourcePanel::activeDiskList() const { return (this->*diskOperations().list)(); }

// --- The disk scan ---------------------------------------------------------------------------

void SourcePanel::clearDisks() {
    state_.source.DiskIndexCounts.fill(0);
    state_.source.CurDisk = -1;
    state_.tool.clearAlarms5802();
    controls_.drives->clear();
}

bool SourcePanel::scanDisks() {
    MarletSource& source = state_.source;
    clearDisks();
    restoreDiskControls();
    // The rows of a disk scanned before are no longer the tables' rows, and
    // until a 5802 disk is found again the disk list is the list in use.
    state_.lists.clearDiskRows();
    if (!controls_.list5802All->isHidden() || !controls_.list5802Alarm->isHidden()) {
        controls_.list5802All->hide();
        controls_.list5802Alarm->hide();
        controls_.diskList->show();
    }
    const DiskScanTables tables = source.scanTables();
    // A big disk takes a while (a 5802 disk's chain can hold millions of
    // headers): the bar shows how far the scan has come, the window keeps
    // painting, and a termination signal stops the scan where it is.
    QElapsedTimer scanning;
    scanning.start();
    QWidget* window = controls_.window;
    const ScanProgress progress = [&](int percent) {
        controls_.progress->setValue(percent);
        if (!window->isVisible() && scanning.elapsed() > kShowWindowAfterMs) window->show();
        if (window->isVisible() && site_.listPanelShown()) controls_.progress->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !endRequested();
    };
    const DiskScanResult result = scanRecorderDisks(state_.tool, tables, reportDiskWithoutEntries, progress);
    controls_.progress->hide();
    if (result.lastRepairedEnd != 0) state_.position.EntryEnd = result.lastRepairedEnd;
    for (const ScannedDisk& disk : result.disks) {
        controls_.drives->addItem(QString::fromStdString(driveListText(disk)));
    }
    if (!result.found()) return false;

    source.CurDisk = result.currentDisk;
    // Only the disk on show decides the filter.
    const FamilyOperations& family = site_.familyOperations(*result.currentFamily);
    (this->*family.arrangeControls)();
    controls_.drives->setCurrentIndex(0);
    if (controls_.diskRecType->itemIndex() != 0 || source.CurRecType != 0) {
        controls_.diskRecType->setItemIndex(0);
        diskRecTypeClick();
    }
    (this->*family.fillList)();
    return true;
}

// The filter keeps "All" and "Alarm / Motion" on one line, and the disk
// lists grow up into the room it gave.
void SourcePanel::arrangeDiskControlsFor5802() {
    controls_.diskRecType->setItems({QStringLiteral("All"), QStringLiteral("Alarm / Motion")});
    filterOnOneLine_ = true;
    site_.relayout();
}

void SourcePanel::restoreDiskControls() {
    if (!filterOnOneLine_ && controls_.diskRecType->count() == diskRecTypes().size()) return;
    filterOnOneLine_ = false;
    site_.relayout();
    controls_.diskRecType->setItems(diskRecTypes());
    controls_.diskRecType->setItemIndex(0);
}

// --- The lists of each disk family -----------------------------------------------------------

QTreeView* SourcePanel::filteredDiskList() const { return controls_.diskList; }

QTreeView* SourcePanel::diskList5802() const {
    return controls_.diskRecType->itemIndex() == 0 ? controls_.list5802All : controls_.list5802Alarm;
}

void SourcePanel::fillFilteredDiskList() {
    state_.lists.setupDiskListColumns(controls_.diskList, 0);
    site_.fillDiskList(0);
}

// --- The record-type filters -----------------------------------------------------------------

// The group shows the type in use again (without running its filter, so the
// list and its selection stay) and the focus leaves the group.
void SourcePanel::refuseEmptyType(RadioGroup* group) {
    ui::showQuillonBox(messageText(MessageText::NoSuchType), ui::MessageIcon::Information);
    group->setItemIndex(state_.source.CurRecType);
    controls_.panel->setFocus();
}

void SourcePanel::diskRecTypeClick() {
    state_.source.Shown5802Row = -1;
    if (!(this->*diskOperations().chooseType)(controls_.diskRecType->itemIndex())) return;
    site_.selectDiskRow(Draw::Yes);
}

bool SourcePanel::chooseFilteredType(int item) {
    state_.lists.setupDiskListColumns(controls_.diskList, 0);
    if (countOfType(state_.source.DiskIndexCounts, item) <= 0) {
        refuseEmptyType(controls_.diskRecType);
        return false;
    }
    offerTimeSearch(true);
    state_.source.CurRecType = item;
    controls_.list5802All->hide();
    controls_.list5802Alarm->hide();
    controls_.diskList->show();
    site_.fillDiskList(0);
    return true;
}

// The two lists fill once, when the filter first shows one of them.
bool SourcePanel::choose5802Type(int item) {
    const bool alarms = item == kAlarmItem5802;
    const int32_t count = alarms ? state_.tool.Alarm5802Count : countOfType(state_.source.DiskIndexCounts, item);
    if (controls_.list5802All->model()->rowCount() == 0) {
        state_.lists.setupDiskListColumns(controls_.list5802All, 0);
        state_.lists.setupDiskListColumns(controls_.list5802Alarm, RecordingLists::kAlarmListKind);
        site_.fill5802List(controls_.list5802All, 0);
        site_.fill5802List(controls_.list5802Alarm, RecordingLists::kAlarmListKind);
    }
    if (count <= 0) {
        refuseEmptyType(controls_.diskRecType);
        return false;
    }
    offerTimeSearch(!alarms);
    state_.source.CurRecType = item;
    for (QTreeView* list : {controls_.diskList, controls_.list5802All, controls_.list5802Alarm}) list->hide();
    (item == 0 ? controls_.list5802All : controls_.list5802Alarm)->show();
    return true;
}

void SourcePanel::offerTimeSearch(bool offered) {
    for (QWidget* control : {static_cast<QWidget*>(controls_.datePicker), static_cast<QWidget*>(controls_.timePicker),
                             static_cast<QWidget*>(controls_.searchButton)}) {
        control->setEnabled(offered);
    }
}

void SourcePanel::fileRecTypeClick() {
    const int item = controls_.fileRecType->itemIndex();
    if (countOfType(state_.source.FileIndexCounts, item) <= 0) {
        refuseEmptyType(controls_.fileRecType);
        return;
    }
    state_.source.CurRecType = item;
    site_.fillFileList(0);
    site_.selectFileRow(Draw::No);
}

void SourcePanel::drivesChanged() {
    site_.showAllChannels();
    const bool multiplexed = state_.position.Recording.PictureRateTable != 0 && state_.view.MuxType != 0;
    if (controls_.diskMode->isChecked() || multiplexed) site_.multiplexerOff();
    if (!state_.folder.shown().isEmpty()) state_.source.FileDir = state_.folder.shown();
}

// --- The two modes ---------------------------------------------------------------------------

void SourcePanel::diskModeChosen() {
    state_.source.Shown5802Row = -1;
    state_.tool.dropHeaderCache();
    if (!controls_.diskMode->isChecked()) return;
    site_.requestRedraw();
    offer({controls_.folders, controls_.fileRecType, controls_.fileList, controls_.volumes}, false);
    controls_.folderButton->hide();
    offer({controls_.drives, controls_.diskRecType, activeDiskList()}, true);
    if (controls_.diskRecType->itemIndex() != 0) {
        controls_.diskRecType->setItemIndex(0);
        diskRecTypeClick();
    }
    state_.source.CurRecType = 0;
    site_.selectDiskRow(Draw::Yes);
    (this->*diskOperations().fillList)();
    site_.fitWindow();
}

void SourcePanel::fileModeChosen() {
    state_.source.Shown5802Row = -1;
    site_.resetMultiplexer();
    if (!controls_.fileMode->isChecked()) return;
    if (controls_.files->count() == 0) site_.showNoFile();
    site_.requestRedraw();
    offer({controls_.drives, controls_.diskRecType, activeDiskList()}, false);
    site_.leaveDiskView();
    offer({controls_.folders, controls_.fileRecType, controls_.fileList, controls_.volumes}, true);
    controls_.folderButton->show();
    site_.requestRedraw();
    // The filter goes back to "All" without asking the filter itself, which
    // would refuse an empty folder's "All" with a message.
    controls_.fileRecType->setItemIndex(0);
    state_.source.CurRecType = 0;
    site_.fillFileList(0);
    site_.fitWindow();
}

void SourcePanel::folderButtonClick() {
    const QString chosen =
        shell::chooseFolder(controls_.window, QStringLiteral("Select Directory"), state_.source.FileDir);
    if (!chosen.isEmpty()) site_.openFolder(chosen);
}

}  // namespace shell
