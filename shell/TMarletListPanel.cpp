// The list panel of the main form made: the recording lists, the folder, the
// row selection and the source panel handed their controls and the parts of
// the form they see, and the panel's lists, filters, modes, folder controls
// and rescan button bound to their handlers.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>

#include "shell/TMarlet.h"
#include "shell/common/HandlerGuard.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/playback/Transport.h"
#include "shell/source/MarletSelectionSite.h"
#include "shell/source/RowSelection.h"

using shell::guarded;

namespace {

// The count handed to BtnListVisible when the disk view is left. It is the only use of this
// constant in the file.
constexpr int kPlainChannelButtons = 8;

}  // namespace

// Hands the four recording lists to lists_ and the folder browser's three controls to folder_. The
// handlers are bound only after both attach calls, so no handler of these controls is connected
// before lists_ and folder_ hold their controls.
void TMarlet::createRecordingLists() {
    lists_.attach({.disk = DisklstvwRec, .all5802 = listView5802All, .alarms5802 = listView5802Alarm, .files = lstvwRec},
                  *this);
    folder_.attach({.drives = DriveComboBox1, .folders = DirectoryListBox1, .files = FileListBox1});
    bindListHandlers();
}

// Every connection runs its handler inside guarded or guardHandler. Each handler receives its own
// control as the sender, so a sender-aware handler always sees a non-null sender from the
// operator.
void TMarlet::bindListHandlers() {
    // The disk list and both 5802 lists share NVRlstvwRecClick. Each lambda captures its own list
    // as the sender, and NVRlstvwRecClick selects with drawing whenever the sender is non-null.
    for (QTreeView* list : {DisklstvwRec, listView5802All, listView5802Alarm}) {
        connect(list, &QTreeView::clicked, this, guarded([this, list] { NVRlstvwRecClick(list); }));
    }
    connect(lstvwRec, &QTreeView::clicked, this, guarded([this] { lstvwRecFileClick(lstvwRec); }));
    connect(rgDiskRecType, &shell::RadioGroup::clicked, this, guarded([this] { rgDiskRecTypeClick(rgDiskRecType); }));
    connect(rgRecType, &shell::RadioGroup::clicked, this, guarded([this] { rgRecTypeClick(rgRecType); }));
    // The activated index is dropped. cboDriveChange reads the box's state itself through the
    // source panel.
    connect(cboDrive, &QComboBox::activated, this, guarded([this] { cboDriveChange(cboDrive); }));
    // The chosen volume's path is kept in the item data. If openFolder returns false for it,
    // folder_ refills its folder list instead.
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int item) {
        shell::guardHandler([&] {
            if (!openFolder(DriveComboBox1->itemData(item).toString())) folder_.fillFolderList();
        });
    });
    // The folder path is read from the item's Qt::UserRole data. Unlike the drive box, a false
    // result from openFolder is ignored here.
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        shell::guardHandler([&] { openFolder(item->data(Qt::UserRole).toString()); });
    });
    // A radio button's click runs when it becomes checked, by the operator or by code.
    connect(DiskMode, &QRadioButton::toggled, this, [this](bool checked) {
        // toggled also fires for the button that loses its check. Testing checked makes only the
        // newly checked mode run its handler.
        if (checked) shell::guardHandler([&] { DiskModeClick(DiskMode); });
    });
    connect(FileMode, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) shell::guardHandler([&] { FileModeClick(FileMode); });
    });
    // The folder button and the rescan button are skin images, so they are bound on their own
    // clicked signal, not a button's.
    connect(FileModePath, &shell::SkinImage::clicked, this, guarded([this] { FileModePathClick(FileModePath); }));
    connect(ReScan, &shell::SkinImage::clicked, this, guarded([this] { ReScanClick(ReScan); }));
}

// selectionSite_ must exist before selection_ is made, because *selectionSite_ is passed to the
// RowSelection constructor.
void TMarlet::createRowSelection() {
    // Audio and lblStatus are handed over directly. Every other entry is a lambda on this, so the
    // site reaches the form only when it calls back. transport() in particular is looked up at
    // each call, not at creation.
    selectionSite_ = std::make_unique<shell::MarletSelectionSite>(shell::MarletSelectionSite::Form{
        .Audio = Audio,
        .lblStatus = lblStatus,
        .transport = [this]() -> shell::Transport& { return transport(); },
        .ResetAudioDevice = [this] { ResetAudioDevice(); },
        .clearPictureTelemetry = [this] { clearPictureTelemetry(); },
        .ShowStoppedState = [this] { ShowStoppedState(); },
        .refillDiskRows = [this] { return refillDiskRows(); },
        .refillFileRows = [this] { return refillFileRows(); },
        .ChangeWindowSize = [this] { ChangeWindowSize(); },
        .offerMultiplexer = [this](bool offered, bool setUpMenu) { offerMultiplexer(offered, setUpMenu); }});
    // The row selection receives the form's state structs, the controls it reads and moves, and
    // the fetcher, channel buttons, views and site it works through.
    selection_ = std::make_unique<shell::RowSelection>(
        shell::RowSelection::State{
            .source = Source, .position = Position, .view = View, .mpeg4 = Mpeg4, .tool = NoxTool},
        shell::RowSelection::Controls{.diskList = DisklstvwRec,
                                      .list5802All = listView5802All,
                                      .list5802Alarm = listView5802Alarm,
                                      .fileList = lstvwRec,
                                      .diskRecType = rgDiskRecType,
                                      .positionBar = tbPicSel,
                                      .standardLabel = ntsc_or_pal,
                                      .timeLabel = lblPicTime,
                                      .datePicker = dtpDate,
                                      .timePicker = dtpTime,
                                      .unreadableMark = Shape1},
        Fetch, channelButtons_, views_, *selectionSite_);
}

// The four recording lists and three folder controls given here are the same widgets given to
// lists_ and folder_ in createRecordingLists. All three concerns therefore work on one set of
// controls.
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

// Each entry is a callback into the form, so the source panel acts on the form without holding its
// members. multiplexerOff goes through OffClick, which also reselects the row. showNoFile passes
// 0, so the position bar is not reset.
shell::SourcePanel::Site TMarlet::sourcePanelSite() {
    // Captures nothing of the form. It returns the panel operations of the disk side of whatever
    // family familyOfDisk picks for the recognised family.
    return {.familyOperations = [](const storage::RecorderFamily& recognised) -> const shell::SourcePanel::FamilyOperations& {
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
                    // Leaving the disk view clears the wanted MPEG-4 frame and hides the time
                    // label, BitBtn0 and the channel buttons. Unlike lstvwNoFile, it leaves
                    // Mux_Up_Dn and the position bar as they are.
                    Mpeg4.setMpeg4WantedFrame(0);
                    lblPicTime->hide();
                    BitBtn0->hide();
                    channelButtons_.BtnListVisible(false, 0, kPlainChannelButtons);
                },
            .openFolder = [this](const QString& folder) { openFolder(folder); }};
}
