// The view set-up at start-up and on every rescan: the disk scan (File Mode
// when no recorder disk is found), the first recording of the disk, the
// labels and faces of a first state, the standard-dependent texts, the File
// Mode folder and the saved window state. The rescan button runs it again.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/TabStops.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"

namespace {

bool usableFolder(const QString& folder) {
    const QDir dir(folder);
    return !folder.isEmpty() && dir.exists() && dir.isReadable();
}

}  // namespace

void TMarlet::InitView() {
    // The 5802 lists are rebuilt by the disk scan; without a scan they still
    // match the tables and are kept.
    if (DiskMode->isChecked()) lists_.clear5802Lists();
    for (QTreeView* list : {listView5802All, listView5802Alarm}) CopyListGeometry(DisklstvwRec, list);
    Source.ReportEmpty5802 = 0;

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

    btn_closeList->loadFace(shell::SkinFace::PanelShrink);
    btnPlay->setEnabled(false);
    btnPause->setEnabled(false);
    btnQuit->setEnabled(true);

    lblPicTime->setText(QString());
    QFont font = lblPicTime->font();
    font.setPointSize(10);
    font.setBold(true);
    lblPicTime->setFont(font);
    channelButtons_.colourTimeLabel();
    lblStatus->setText(QStringLiteral("STOP"));

    const bool diskShown = DiskMode->isChecked() && Source.CurDisk >= 0 && Source.CurDisk <= TNoxTool::kMaxDrive;
    if (diskShown) selectDiskRow(shell::Draw::Yes);

    const bool ntsc = Position.VideoStandard == 1;
    ntsc_or_pal->showStandard(ntsc);
    dtpDate->setDisplayFormat(ntsc ? QStringLiteral(" MM / dd / yyyy") : QStringLiteral(" dd / MM / yyyy"));
    ChangeWindowSize();

    ExportAll1->setEnabled(diskShown && diskFamily().disk->copiesRecordingFiles &&
                           Position.Recording.RecordFormat != records::kMpeg4RecordFormat);

    SetupFileList();
    // A saved folder that is gone or cannot be read gives way to the start folder.
    if (!usableFolder(Source.FileDir)) Source.FileDir = Window.StartDir;
    showFolder(Source.FileDir);

    if (Window.WindowNormal != 0) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        Image1->show();
        ChangeWindowSize();
        Maximize->loadFace(shell::SkinFace::Maximize);
    } else {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        Maximize->loadFace(shell::SkinFace::Restore);
    }

    Source.ReportEmpty5802 = 1;
}

void TMarlet::ReScanClick(QObject*) { InitView(); }
