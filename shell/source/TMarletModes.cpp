// Disk Mode and File Mode: each mode's controls of the side panel, the
// filter back to "All" and the list of the new mode; and the folder button
// of File Mode.
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeView>

#include "shell/FolderDialog.h"
#include "shell/TMarlet.h"
#include "shell/TabStops.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"

namespace {

constexpr int kPlainChannelButtons = 8;

// Enabled, reachable by the tab key and shown, or none of these.
void offer(std::initializer_list<QWidget*> controls, bool on) {
    for (QWidget* control : controls) {
        control->setEnabled(on);
        shell::setTabStops({control}, on);
        control->setVisible(on);
    }
}

}  // namespace

void TMarlet::DiskModeClick(QObject*) { DiskModeEvent(); }

void TMarlet::DiskModeEvent() {
    Source.Shown5802Row = -1;
    NoxTool.dropHeaderCache();
    if (!DiskMode->isChecked()) return;
    requestRedraw();
    offer({DirectoryListBox1, rgRecType, lstvwRec, DriveComboBox1}, false);
    FileModePath->hide();
    offer({cboDrive, rgDiskRecType, ActiveDiskList()}, true);
    if (rgDiskRecType->itemIndex() != 0) {
        rgDiskRecType->setItemIndex(0);
        rgDiskRecTypeClick(rgDiskRecType);
    }
    Source.CurRecType = 0;
    selectDiskRow(shell::Draw::Yes);
    (this->*diskFamily().disk->fillList)();
    ChangeWindowSize();
}

void TMarlet::FileModeClick(QObject*) {
    Source.Shown5802Row = -1;
    resetMultiplexer();
    if (!FileMode->isChecked()) return;
    if (FileListBox1->count() == 0) lstvwNoFile(0);
    requestRedraw();
    Mpeg4.setMpeg4WantedFrame(0);
    QTreeView* diskList = ActiveDiskList();
    offer({cboDrive, rgDiskRecType, diskList}, false);
    lblPicTime->hide();
    BitBtn0->hide();
    channelButtons_.BtnListVisible(false, 0, kPlainChannelButtons);
    offer({DirectoryListBox1, rgRecType, lstvwRec, DriveComboBox1}, true);
    FileModePath->show();
    requestRedraw();
    // The filter goes back to "All" without asking the filter itself, which
    // would refuse an empty folder's "All" with a message.
    rgRecType->setItemIndex(0);
    Source.CurRecType = 0;
    FillFileList(0);
    ChangeWindowSize();
}

void TMarlet::FileModePathClick(QObject*) {
    const QString chosen = shell::chooseFolder(this, QStringLiteral("Select Directory"), Source.FileDir);
    if (!chosen.isEmpty()) openFolder(chosen);
}

