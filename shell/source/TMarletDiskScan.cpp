// The disk scan of the main form: the recorder disks of drives 0 to 18 in
// the drive box, the first one with entries loaded, filed and listed; and the
// Disk Mode controls that a 5802 disk rearranges for its two lists.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTreeView>

#include <algorithm>

#include "shell/QuillonApplication.h"
#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/RadioGroup.h"
#include "storage/DiskScan.h"
#include "ui/MessageBoxes.h"

namespace {

// A scan that runs longer than this shows the window, so its progress is seen.
constexpr qint64 kShowWindowAfterMs = 500;

bool endRequested() {
    const auto* application = qobject_cast<shell::QuillonApplication*>(QCoreApplication::instance());
    return application && application->endRequested();
}

const QStringList& diskRecTypes() {
    static const QStringList types = {QStringLiteral("All"), QStringLiteral("Manual"),
                                      QStringLiteral("Alarm / Motion"), QStringLiteral("Rec in"),
                                      QStringLiteral("Timer")};
    return types;
}

void reportDiskWithoutEntries(int diskNumber) {
    ui::showPlainMessage(shell::messageText(shell::MessageText::NoRecordIn) + QStringLiteral("Disk ") +
                         QString::number(diskNumber));
}

}  // namespace

void TMarlet::ClearRTEntries() {
    Source.DiskIndexCounts.fill(0);
    Source.CurDisk = -1;
    NoxTool.clearAlarms5802();
    cboDrive->clear();
}

bool TMarlet::ScanDisks() {
    ClearRTEntries();
    restoreDiskControls();
    // The rows of a disk scanned before are no longer the tables' rows, and
    // until a 5802 disk is found again the disk list is the list in use.
    lists_.clearDiskRows();
    if (!listView5802All->isHidden() || !listView5802Alarm->isHidden()) {
        listView5802All->hide();
        listView5802Alarm->hide();
        DisklstvwRec->show();
    }
    const DiskScanTables tables{Source.EntryTable, Source.EntryTableWide, Source.EntryTable5802,
                                Source.DiskIndexLists, Source.DiskIndexCounts};
    // A big disk takes a while (a 5802 disk's chain can hold millions of
    // headers): the bar shows how far the scan has come, the window keeps
    // painting, and a termination signal stops the scan where it is.
    QElapsedTimer scanning;
    scanning.start();
    const ScanProgress progress = [&](int percent) {
        ProgressBar1->setValue(percent);
        if (!isVisible() && scanning.elapsed() > kShowWindowAfterMs) show();
        if (isVisible() && Window.ListPanelShrunk == 0) ProgressBar1->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !endRequested();
    };
    const DiskScanResult result = scanRecorderDisks(NoxTool, tables, reportDiskWithoutEntries, progress);
    ProgressBar1->hide();
    if (result.lastRepairedEnd != 0) Position.EntryEnd = result.lastRepairedEnd;
    for (const ScannedDisk& disk : result.disks) cboDrive->addItem(QString::fromStdString(driveListText(disk)));
    if (!result.found()) return false;

    Source.CurDisk = result.currentDisk;
    // Only the disk on show decides the filter.
    const DiskOperations& family = *familyOfDisk(result.currentFamily).disk;
    (this->*family.arrangeControls)();
    cboDrive->setCurrentIndex(0);
    if (rgDiskRecType->itemIndex() != 0 || Source.CurRecType != 0) {
        rgDiskRecType->setItemIndex(0);
        rgDiskRecTypeClick(rgDiskRecType);
    }
    (this->*family.fillList)();
    return true;
}

// The filter keeps "All" and "Alarm / Motion" on one line, and the disk
// lists grow up into the room it gave.
void TMarlet::arrangeDiskControlsFor5802() {
    rgDiskRecType->setItems({QStringLiteral("All"), QStringLiteral("Alarm / Motion")});
    diskFilterOnOneLine_ = true;
    layoutControls(laidOutFor_);
}

void TMarlet::restoreDiskControls() {
    if (!diskFilterOnOneLine_ && rgDiskRecType->count() == diskRecTypes().size()) return;
    diskFilterOnOneLine_ = false;
    layoutControls(laidOutFor_);
    rgDiskRecType->setItems(diskRecTypes());
    rgDiskRecType->setItemIndex(0);
}
