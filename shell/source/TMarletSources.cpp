// The recording-source handlers of the main form: the disk scan, the
// record-type filters, the drive box and the two modes, handed to the source
// panel (shell::SourcePanel), and the form as the panel sees it.
#include <QComboBox>
#include <QRadioButton>

#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

namespace {

// The count passed to BtnListVisible when leaveDiskView hides the channel buttons.
constexpr int kPlainChannelButtons = 8;

}  // namespace

// The panel receives pointers to every control it drives, so the form's controls must be created
// before this call.
void TMarlet::createSourcePanel() {
    sources_.attach({.window = this,
                     .panel = Panel1,
                     .diskMode = DiskMode,
                     .fileMode = FileMode,
                     .drives = cboDrive,
                     .diskRecType = rgDiskRecType,
                     .fileRecType = rgRecType,
                     .diskList = DisklstvwRec,
                     .list5802All = listView5802All,
                     .list5802Alarm = listView5802Alarm,
                     .fileList = lstvwRec,
                     .volumes = DriveComboBox1,
                     .folders = DirectoryListBox1,
                     .files = FileListBox1,
                     .folderButton = FileModePath,
                     .datePicker = dtpDate,
                     .timePicker = dtpTime,
                     .searchButton = go_pic,
                     .progress = ProgressBar1});
}

// These handlers only forward to the source panel, which does the work for scans, filters, drives
// and modes.
void TMarlet::ClearRTEntries() { sources_.clearDisks(); }
bool TMarlet::ScanDisks() { return sources_.scanDisks(); }
void TMarlet::rgDiskRecTypeClick(QObject*) { sources_.diskRecTypeClick(); }
void TMarlet::rgRecTypeClick(QObject*) { sources_.fileRecTypeClick(); }
void TMarlet::cboDriveChange(QObject*) { sources_.drivesChanged(); }
// A click goes through DiskModeEvent, so code that calls DiskModeEvent directly takes the same
// path to diskModeChosen.
void TMarlet::DiskModeClick(QObject*) { DiskModeEvent(); }
void TMarlet::DiskModeEvent() { sources_.diskModeChosen(); }
void TMarlet::FileModeClick(QObject*) { sources_.fileModeChosen(); }
void TMarlet::FileModePathClick(QObject*) { sources_.folderButtonClick(); }
// The panel decides which disk list is active; the form keeps no copy of it.
QTreeView* TMarlet::ActiveDiskList() const { return sources_.activeDiskList(); }

// Each callback but familyOperations captures this, so the site the panel keeps is usable only
// while the form lives; listPanelShown is true when Window.ListPanelShrunk is 0.
shell::SourcePanel::Site TMarlet::sourcePanelSite() {
    return {.familyOperations = [](const storage::RecorderFamily& recognised) -> const shell::SourcePanel::FamilyOperations& {
                // A recognised recorder family is mapped through familyOfDisk to the panel
                // operations of its disk description.
                return familyOfDisk(recognised).disk->panel;
            },
            .listPanelShown = [this] { return Window.ListPanelShrunk == 0; },
            .relayout = [this] { layoutControls(laidOutFor_); },
            .selectDiskRow = [this](shell::Draw draw) { selectDiskRow(draw); },
            .selectFileRow = [this](shell::Draw draw) { selectFileRow(draw); },
            .fillDiskList = [this](int entry) { FillDiskList(entry); },
            .fillFileList = [this](int entry) { FillFileList(entry); },
            .fill5802List = [this](QTreeView* list, int kind) { Fill5802List(list, kind); },
            .requestRedraw = [this] { requestRedraw(); },
            .fitWindow = [this] { ChangeWindowSize(); },
            .showAllChannels = [this] { channelButtons_.showAllChannels(); },
            .multiplexerOff = [this] { OffClick(nullptr); },
            .resetMultiplexer = [this] { resetMultiplexer(); },
            .showNoFile = [this] { lstvwNoFile(0); },
            .leaveDiskView =
                [this] {
                    // Leaving the disk view sets the wanted MPEG-4 frame to 0 and hides the
                    // picture time, button 0 and the plain channel buttons.
                    Mpeg4.setMpeg4WantedFrame(0);
                    lblPicTime->hide();
                    BitBtn0->hide();
                    channelButtons_.BtnListVisible(false, 0, kPlainChannelButtons);
                },
            .openFolder = [this](const QString& folder) { openFolder(folder); }};
}
