// The view set-up at start-up and on every rescan: the disk scan (File Mode
// when no recorder disk is found), the first recording of the disk, the
// labels and faces of a first state, the standard-dependent texts, the File
// Mode folder and the saved window state.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeView>

#include "shell/RecordingListModel.h"
#include "shell/TMarlet.h"
#include "shell/TabStops.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"

namespace {

constexpr int kMpeg4Format = 8;

bool usableFolder(const QString& folder) {
    const QDir dir(folder);
    return !folder.isEmpty() && dir.exists() && dir.isReadable();
}

}  // namespace

void TMarlet::InitView() {
    // The 5802 lists are rebuilt by the disk scan; without a scan they still
    // match the tables and are kept.
    if (DiskMode->isChecked()) {
        for (QTreeView* list : {listView5802All, listView5802Alarm}) {
            qobject_cast<shell::RecordingListModel*>(list->model())->clear();
        }
    }
    for (QTreeView* list : {listView5802All, listView5802Alarm}) CopyListGeometry(DisklstvwRec, list);
    ReportEmpty5802 = 0;

    if (DiskMode->isChecked()) {
        if (ScanDisks()) {
            shell::setTabStops({DirectoryListBox1, rgRecType, lstvwRec, DriveComboBox1}, false);
            shell::setTabStops({cboDrive, rgDiskRecType, DisklstvwRec}, true);
        } else {
            FileMode->setChecked(true);
            shell::setTabStops({cboDrive, rgDiskRecType, DisklstvwRec}, false);
            shell::setTabStops({DriveComboBox1, DirectoryListBox1, rgRecType, lstvwRec}, true);
        }
    }

    btn_closeList->loadFace(1103);
    btnPlay->setEnabled(false);
    btnPause->setEnabled(false);
    btnQuit->setEnabled(true);

    lblPicTime->setText(QString());
    QFont font = lblPicTime->font();
    font.setPointSize(10);
    font.setBold(true);
    lblPicTime->setFont(font);
    lblPicTime->setStyleSheet(OsdOn ? QStringLiteral("color: rgb(128, 128, 128)") : QStringLiteral("color: white"));
    lblStatus->setText(QStringLiteral("STOP"));

    const bool diskShown = DiskMode->isChecked() && CurDisk >= 0 && CurDisk <= TNoxTool::kMaxDrive;
    if (diskShown) NVRlstvwRecClick(DisklstvwRec);

    const bool ntsc = VideoStandard == 1;
    ntsc_or_pal->setText(ntsc ? QStringLiteral("NTSC") : QStringLiteral("PAL"));
    dtpDate->setDisplayFormat(ntsc ? QStringLiteral(" MM / dd / yyyy") : QStringLiteral(" dd / MM / yyyy"));
    ChangeWindowSize();

    const bool wide = diskShown && NoxTool.WideDiskFlags[CurDisk] == 1;
    const bool disk5802 = diskShown && NoxTool.Disk5802Flags[CurDisk] == 1;
    if (diskShown && !disk5802) FillDiskList(0);
    ExportAll1->setEnabled(diskShown && !wide && !disk5802 && NoxTool.RecordFormat != kMpeg4Format);

    SetupFileList();
    // A saved folder that is gone or cannot be read gives way to the start folder.
    if (!usableFolder(FileDir)) FileDir = StartDir;
    showFolder(FileDir);

    if (WindowNormal != 0) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        Image1->show();
        ChangeWindowSize();
        Maximize->loadFace(1052);
    } else {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        Maximize->loadFace(1051);
    }

    ReportEmpty5802 = 1;
}
