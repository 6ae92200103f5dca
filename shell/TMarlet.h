// The main form: the main window with its controls and handlers. Its state
// is one struct per concern (shell/state/); the comment at each names the one
// concern that writes it, and every other concern only reads it or asks that
// owner. LoadSettings gives every struct its settings at start-up.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExportJob.h"
#include "shell/IniFile.h"
#include "shell/MuxMenuEntries.h"
#include "shell/MarletFetchSite.h"
#include "shell/MarletPositionBar.h"
#include "shell/MarletPlaySite.h"
#include "shell/PictureFetch.h"
#include "shell/playback/TransportPorts.h"
#include "shell/SettingsPath.h"
#include "shell/TelemetryPanel.h"
#include "shell/common/StandardLabel.h"
#include "shell/common/WindowDrag.h"
#include "shell/export/ExportLauncher.h"
#include "shell/export/ListCopyRows.h"
#include "shell/export/SnapshotSaver.h"
#include "shell/families/ViewerFamily.h"
#include "shell/source/Draw.h"
#include "shell/source/TimeSearch.h"
#include "shell/state/MarletAudio.h"
#include "shell/state/MarletExport.h"
#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletPlayback.h"
#include "shell/state/MarletPosition.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletTelemetry.h"
#include "shell/state/MarletView.h"
#include "shell/state/MarletWindow.h"
#include "shell/source/RecordingFolder.h"
#include "shell/source/RecordingLists.h"
#include "shell/source/SourcePanel.h"
#include "shell/view/ChannelButtonBar.h"
#include "shell/view/PictureViews.h"
#include "storage/TNoxTool.h"
#include "telemetry/SnapshotOverlay.h"
#include "telemetry/TGPS_setting.h"
#include "telemetry/VehicleRecord.h"

struct TAlarmRecord5802;
class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QTimeEdit;
class QTimer;
class QTreeView;

namespace platform {
class AudioOut;
}

namespace shell {
class AudioPlayer;
class MarletSelectionSite;
class RadioGroup;
class RowSelection;
class SkinImage;
class SkinLabel;
class Transport;
}  // namespace shell

class TMarlet : public QWidget {
    Q_OBJECT
public:
    // settings: where the settings file is read and written; by default the
    // program's path with ".ini" (or the user's configuration folder).
    explicit TMarlet(QWidget* Owner = nullptr, std::optional<shell::SettingsLocation> settings = std::nullopt);
    ~TMarlet() override;

    // ===================================================================================
    // State, one struct per concern, each written only by the concern named here.
    MarletSource Source;        // recording source (shell/source/)
    // The entry: the row selections (and the disk scan's end-time repair); the
    // size code: the views; the recording's facts: the form's reads.
    MarletPosition Position;
    // The view (shell::PictureViews, shell::ChannelButtonBar, TMarletMuxMenu.cpp)
    MarletView View;
    MarletPlayback Playback;    // the play controls (shell::Transport, made in TMarletTransport.cpp)
    // MPEG-4 decoding of the live view (the views, shell::PictureViews); the
    // callers of a decode choose its frame with Mpeg4.setMpeg4WantedFrame.
    MarletMpeg4 Mpeg4;
    MarletAudio Audio;          // the audio player (shell::AudioPlayer, through TMarletAudio.cpp)
    MarletTelemetry Telemetry;  // telemetry (TMarletTelemetry.cpp); others clear the fix with forgetFix()
                                // or clearPictureTelemetry()
    MarletExport Export;        // snapshot and export
    MarletWindow Window;        // window and panel handling (TMarletWindow.cpp)
private:
    // The objects that see the form through a site its own methods describe
    // are built by the constructor (TMarlet.cpp), in the order declared here:
    // the header's inline members read members and call nothing of the
    // form's files, so no file of the form calls back into the one calling it.
    shell::MarletFetchSite fetchSite_;  // the form as the picture fetch sees it
    shell::MarletPositionBar positionBar_{tbPicSel};      // tbPicSel, as the fetch and playback see it

public:
    // The live picture fetch, with a picture-reading position of its own; the
    // row selections read and show an entry's first picture through it.
    shell::PictureFetch Fetch{NoxTool, Position.Recording, fetchSite_, positionBar_, fetchSite_};

    // ===================================================================================
    // Life cycle and settings (TMarlet.cpp, TMarletState.cpp)
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void LoadSettings();
    void FormCreate(QObject* Sender);
    void SaveSettingsAndRelease();
    const shell::SettingsLocation& settingsLocation() const { return settingsLocation_; }

    // Recording source (the TMarlet files of the source, over shell/source/):
    // view set-up, disk scan, lists and filters, File Mode folder, the two
    // modes, row selections.
    void InitView();
    // Writes a recording file onto the current disk as a new recording after
    // its last one; reached by no control.
    void SaveVODFile2Disk();
    // True when a recorder disk with entries was found; it became CurDisk.
    bool ScanDisks();
    void ClearRTEntries();
    void SortFileEntriesByType(int count);
    void CopyListGeometry(QWidget* source, QWidget* target);
    // kind 1: the alarm list's columns ("Alarm"), otherwise "End Time".
    void SetupDiskListColumns(QTreeView* list, int kind);
    void SetupDiskList();
    void SetupFileList();
    void Fill5802List(QTreeView* list, int kind);
    // entry -1 keeps CurEntry.
    void FillDiskList(int entry);
    void FillFileList(int entry);
    void rgDiskRecTypeClick(QObject* Sender);
    void rgRecTypeClick(QObject* Sender);
    void cboDriveChange(QObject* Sender);
    void lstvwNoFile(int reset);
    void FileListBox1Change(QObject* Sender);
    // The row clicks: with a sender the selection draws, without one it does not.
    void NVRlstvwRecClick(QObject* Sender);
    void lstvwRecFileClick(QObject* Sender);
    // The selected row of the disk list in use, or of the File Mode list,
    // becomes the current entry; drawn or left to the next fetch.
    void selectDiskRow(shell::Draw draw);
    void selectFileRow(shell::Draw draw);
    void DiskModeClick(QObject* Sender);
    void DiskModeEvent();
    void FileModeClick(QObject* Sender);
    void FileModePathClick(QObject* Sender);
    // DirectoryListBox1 set to the folder from code: the file list and the
    // folder scan follow. A folder that cannot be read escapes as the class
    // library's error, naming it.
    void setFolder(const QString& folder);
    // The time search over the recording files of a folder, in the list File
    // Mode shows once setFolder and the switch to File Mode have listed it,
    // read without changing the view: the outcome the search would have
    // there. A folder that cannot be read escapes as setFolder's error.
    shell::TimeSearch::Outcome searchFolderForMoment(const QString& folder, const QDate& date, const QTime& time);
    // The disk list in use: DisklstvwRec, or a 5802 disk's "All" or "Alarm / Motion" list.
    QTreeView* ActiveDiskList() const;

    // The recorder families as the viewer meets them (TMarletFamilies.cpp,
    // over shell/families/): every place that works differently for a
    // family takes the operation from the row. The row of the family
    // recognition found on a disk.
    static const shell::ViewerFamily& familyOfDisk(const storage::RecorderFamily& recognised);
    // The family of the disk on show.
    const shell::ViewerFamily& diskFamily() const;
    // The family of what the mode shows: the disk's, or the selected recording file's.
    const shell::ViewerFamily& recordingFamily() const;
    // The family of a recording file, by its kind.
    static const shell::ViewerFamily& fileFamily(const TVodFileRow& file);

    // The time search (TMarletTimeSearch.cpp): the recording and
    // picture of the pickers' date and time.
    void btnFileSearchClick(QObject* Sender);
    void go_picClick(QObject* Sender);
    // The search without telling the operator of a miss, for a caller that
    // answers someone first; tellNoMatch tells them afterwards.
    shell::TimeSearch::Outcome searchPickedMoment();
    // "No match found !", while the automation flag allows it.
    void tellNoMatch();
    // The focus goes to a picker that shows; one that shows but is disabled
    // cannot take it, and the class library's error says so.
    void FocusPicker(QWidget* picker);
    // Whether the search may say "No match found !"; returns the flag stored.
    uint8_t SetShowNotFound(uint8_t flag);

    // One redraw of the picture (WMPaint) from the event loop, however often it is asked for.
    void requestRedraw();
    // The picture at the position has just been drawn whole: a redraw asked
    // for before would draw it again, and is dropped.
    void pictureDrawn() { redrawPending_ = false; }

    // The multiplexer menu (TMarletMuxMenu.cpp): each entry sets MuxType and
    // shows the selected row again; the handlers keep the entries' names.
    void OffClick(QObject* Sender);
    void MuxEntryClick(const shell::MuxMenuEntry& entry, QObject* Sender);
    // Runs the entry's handler of that name (OffClick, Zumra8832Click, ...);
    // false when the menu has no such handler.
    bool runMuxHandler(std::string_view handler, QObject* Sender);
    // What a switch to File Mode does to the view: no multiplexer, the menu showing "Off".
    void resetMultiplexer();
    // Whether the recording the selection made current may be multiplexed;
    // setUpMenu: the row click shows or hides the submenu for it as well.
    void offerMultiplexer(bool offered, bool setUpMenu);
    // A right press over the picture opens the menu when it has an entry to show.
    void MuxPopMenuMouseDown(QObject* Sender, Qt::MouseButton Button, int X, int Y);

    // Channel buttons (shell::ChannelButtonBar, handed its controls in
    // TMarletChannelButtons.cpp): all channels or one, the pager, the buttons
    // a recording offers, whether the export is offered, and the time
    // label's overlay switch. The handlers hand their click to the bar.
    void BitBtn0Click(QObject* Sender);
    // BitBtn1Click .. BitBtn16Click choose channel 1 .. 16.
    void BitBtnClick(int channel, QObject* Sender);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void BitBtn5Click(QObject* Sender);
    void BitBtn6Click(QObject* Sender);
    void BitBtn7Click(QObject* Sender);
    void BitBtn8Click(QObject* Sender);
    void BitBtn9Click(QObject* Sender);
    void BitBtn10Click(QObject* Sender);
    void BitBtn11Click(QObject* Sender);
    void BitBtn12Click(QObject* Sender);
    void BitBtn13Click(QObject* Sender);
    void BitBtn14Click(QObject* Sender);
    void BitBtn15Click(QObject* Sender);
    void BitBtn16Click(QObject* Sender);
    void Mux_Up_DnClick(QObject* Sender);
    void lblPicTimeClick(QObject* Sender);
    shell::ChannelButtonBar& channelButtons() { return channelButtons_; }

    // Picture fetch and paint (TMarletFetch.cpp)
    void tbDiskPicSel1Change(QObject* Sender);
    void WMPaint();


    // The play controls (TMarletPlayControls.cpp): each handler hands its
    // event to the transport, which writes Playback.
    void btnPlayMouseDown(QObject* Sender);
    void btnPlayMouseUp(QObject* Sender);
    void btnPauseMouseDown(QObject* Sender);
    void btnPauseBClick(QObject* Sender);
    void btnStopMouseDown(QObject* Sender);
    void btnStopMouseUp(QObject* Sender);
    void btnStopBClick(QObject* Sender);
    void PlayToPause();
    void StartPlayback();
    void ShowStoppedState();
    void ShowNoRecordState();
    void tmrPlayTimer(QObject* Sender);
    void lstvwRecDblClick(QObject* Sender);
    void btnFastMouseDown(QObject* Sender);
    void btnFastMouseUp(QObject* Sender);
    void btnSlowMouseDown(QObject* Sender);
    void btnSlowMouseUp(QObject* Sender);
    void left_picMouseDown(QObject* Sender);
    void left_picClick(QObject* Sender);
    void left_picMouseUp(QObject* Sender);
    void right_picMouseDown(QObject* Sender);
    void right_picMouseUp(QObject* Sender);
    void go_picMouseDown(QObject* Sender);
    void go_picMouseUp(QObject* Sender);
    void btnnextMouseDown(QObject* Sender);
    void btnnextMouseUp(QObject* Sender);
    void btnprevMouseDown(QObject* Sender);
    void btnprevMouseUp(QObject* Sender);
    // Key: a Qt key code; repeat: the press is a held key's repeat. True when
    // the key is one of the list keys of playback, which the list then does not see.
    bool lstvwRecKeyDown(QObject* Sender, int Key, bool repeat = false);
    shell::Transport& transport() { return *transport_; }

    // The audio player (TMarletAudio.cpp)
    void ResetAudioDevice();
    // Hands the block's audio part (the first length bytes of stream) to the
    // player, which plays it while playback runs forward at normal speed; -1
    // when it cannot be played.
    int PlayAudioBlock(int length, const QByteArray& stream);
    // The release at shutdown; -1 when nothing was ever played or a step failed.
    int CloseAudioDevice();
    platform::AudioOut& audioOut();

    // Snapshot and export (TMarletSnapshot.cpp, TMarletExportLaunch.cpp, over
    // shell/export/): the snapshot button, the export button, the list menu's
    // Export All and Copy.
    void btnShotMouseDown(QObject* Sender);
    void btnShotMouseUp(QObject* Sender);
    void btnExportMouseDown(QObject* Sender);
    void btnExportMouseUp(QObject* Sender);
    void ExportAll1Click(QObject* Sender);
    void copy1Click(QObject* Sender);
    // The form as an export dialog opened now sees it.
    shell::ExportDialogHost exportDialogHost();

    // Telemetry (TMarletTelemetry.cpp, shown by the telemetry panel). Pictures
    // may be decoded on any thread: the GPS members change under
    // Telemetry.lock, and the labels, icons, vehicle window and port are
    // reached on the GUI thread.
    // Decodes the GPS segment of a whole picture record into Telemetry; true
    // when the picture carries one. UpdateIcons: the picture is the one shown.
    bool ReadPictureGps(std::span<const uint8_t> record, bool UpdateIcons);
    // What a decoded picture hands on: the icons, the port and the vehicle
    // window (the export worker's pictures too).
    void handOnPictureTelemetry(const telemetry::PictureGpsOutcome& outcome, bool UpdateIcons);
    void ShowGpsInfo();
    void ShowSignalIcons(uint8_t signalByte);
    // Shows a vehicle record, with the time of its picture, in the vehicle
    // status window.
    // A stopped or newly chosen recording shows no GPS position, speed or
    // signals, and no vehicle status window.
    void clearPictureTelemetry();
    // The text GPS part of an MPEG-4 block, from its first byte as read: the
    // recorded text goes to the port while the output is on, unless it is
    // the text sent last.
    void passMpeg4GpsText(std::span<const uint8_t> gpsPart);
    // What DrawSnapshotOverlay draws, taken whole; any thread.
    telemetry::SnapshotOverlayState snapshotOverlayState() const;
    // The members the GPS settings form reads and writes.
    telemetry::GpsSettingTargets gpsSettingTargets();
    void btnGPSClick(QObject* Sender);
    void btnGPSMouseDown(QObject* Sender);
    void btnGPSMouseUp(QObject* Sender);

    // Window and panel handling (TMarletWindow.cpp)
    void MarkFormClosed();
    // Bit 0: the main form has been closed.
    uint32_t GetStatusCode() const;
    // X and Y: the press in the sender's coordinates.
    void FormMouseDown(QObject* Sender, Qt::MouseButton Button, int X, int Y);
    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, int X, int Y);
    void FormResize(QObject* Sender);
    // Applies the minimum-size rule to a proposed size; false when nothing may change.
    bool FormCanResize(QObject* Sender, int& NewWidth, int& NewHeight);
    void btnQuitBClick(QObject* Sender);
    void btnQuitMouseDown(QObject* Sender);
    void btnQuitMouseUp(QObject* Sender);
    void MaximizeClick(QObject* Sender);
    void MaximizeMouseDown(QObject* Sender);
    void MaximizeMouseUp(QObject* Sender);
    void minClick(QObject* Sender);
    void minMouseDown(QObject* Sender);
    void minMouseUp(QObject* Sender);
    void HelpClick(QObject* Sender);
    void HelpMouseDown(QObject* Sender);
    void HelpMouseUp(QObject* Sender);
    void closeListClick(QObject* Sender);
    // The rescan button of the list panel: the view set-up again (TMarletInitView.cpp).
    void ReScanClick(QObject* Sender);
    void ChangeWindowSize();
    bool windowIsNormal() const;

    // ===================================================================================
    // Controls of the form (object names as the members), built by TMarletControls.cpp.
    shell::SkinImage* noxbk02_0 = nullptr;
    shell::SkinImage* noxbk02_1 = nullptr;
    shell::SkinImage* noxbk02_2 = nullptr;
    shell::SkinImage* noxbk02_3 = nullptr;
    shell::SkinImage* btnQuit = nullptr;
    shell::SkinImage* Maximize = nullptr;
    shell::SkinLabel* min = nullptr;
    shell::SkinLabel* Help = nullptr;
    shell::SkinImage* Image1 = nullptr;
    shell::SkinImage* btn_closeList = nullptr;
    shell::SkinImage* MuxPopMenu = nullptr;
    shell::SkinImage* ReScan = nullptr;

    QFrame* Shape1 = nullptr;
    QScrollBar* tbPicSel = nullptr;
    QScrollBar* tbPicSel1 = nullptr;
    QTimer* tmrPlay = nullptr;
    shell::SkinImage* btnPlay = nullptr;
    shell::SkinImage* btnPause = nullptr;
    shell::SkinImage* btnStop = nullptr;
    shell::SkinImage* btnSlow = nullptr;
    shell::SkinImage* btnFast = nullptr;
    shell::SkinImage* left_pic = nullptr;
    shell::SkinImage* right_pic = nullptr;
    shell::SkinImage* btnprev = nullptr;
    shell::SkinImage* btnnext = nullptr;
    shell::SkinImage* btnShot = nullptr;
    shell::SkinImage* btnExport = nullptr;
    shell::SkinImage* exportHint = nullptr;
    shell::SkinImage* btnGPS = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* speed = nullptr;
    shell::StandardLabel* ntsc_or_pal = nullptr;
    shell::SkinLabel* lblPicTime = nullptr;
    QLabel* Latitude = nullptr;
    QLabel* Longitude = nullptr;
    shell::SkinImage* iconStop = nullptr;
    shell::SkinImage* iconLeft = nullptr;
    shell::SkinImage* iconRight = nullptr;
    shell::SkinImage* BitBtn0 = nullptr;
    std::array<shell::SkinImage*, kChannelCount> ChannelButtons{};  // BitBtn1 .. BitBtn16
    shell::SkinImage* Mux_Up_Dn = nullptr;
    QMenu* Muxtiplexer = nullptr;  // the multiplexer submenu of MuxMenu
    QMenu* MuxMenu = nullptr;

    QRadioButton* DiskMode = nullptr;
    QRadioButton* FileMode = nullptr;
    QComboBox* cboDrive = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    shell::SkinImage* FileModePath = nullptr;
    shell::RadioGroup* rgDiskRecType = nullptr;
    shell::RadioGroup* rgRecType = nullptr;
    QTreeView* DisklstvwRec = nullptr;
    QTreeView* listView5802All = nullptr;
    QTreeView* listView5802Alarm = nullptr;
    QTreeView* lstvwRec = nullptr;
    QMenu* ListMenu = nullptr;
    QAction* ExportAll1 = nullptr;
    QAction* copy1 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QFrame* Panel1 = nullptr;
    QDateEdit* dtpDate = nullptr;
    QTimeEdit* dtpTime = nullptr;
    shell::SkinImage* go_pic = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // TMarletTransport.cpp: the transport over the play controls, with the
    // parts of the form its site is handed, and the audio player.
    void createPlayback();
    shell::MarletPlaySite::Form playSiteForm();
    // TMarletPlayControls.cpp: the play handlers bound.
    void bindPlayHandlers();

    // TMarletControls.cpp: builds the controls as the form resource places them.
    void createControls();
    void createTitleRow();
    void createPictureColumn();
    void createPlayControls();
    void createChannelRow();
    void createListPanel();
    void createHiddenControls();
    // TMarletWindow.cpp
    void bindWindowHandlers();
    // TMarletLayout.cpp: places every control for the form size (MainFormLayout).
    void layoutControls(QSize form);
    // TMarletTelemetry.cpp: the settings button, and the panel's controls.
    void bindTelemetryHandlers();

    // TMarletListPanel.cpp: the lists, the folder, the row
    // selection and the source panel handed their controls and what they see
    // of the form; the wiring of the lists, filters, modes, folder controls
    // and rescan button.
    void createRecordingLists();
    void bindListHandlers();
    void createRowSelection();
    void createSourcePanel();
    shell::SourcePanel::Site sourcePanelSite();
    // TMarletLists.cpp: the rows of the disk list (or the File
    // Mode list) made again from the tables, in the order of the current
    // standard's dates; false when that list is not the one in use. Nothing
    // is selected.
    bool refillDiskRows();
    bool refillFileRows();

    // TMarletExportLaunch.cpp: the handlers bound, and the form as the export launch sees it.
    void bindExportHandlers();
    shell::ExportLauncher::Site exportLaunchSite();
    // TMarletSnapshot.cpp: the form as the snapshot sees it.
    shell::SnapshotSaver::Site snapshotSite();

    // TMarletViews.cpp: the form as the picture views see it, and their controls handed over.
    shell::PictureViews::Site pictureViewsSite();
    void attachPictureViews();
    // The live view's MPEG-4 context finds its files through the File Mode
    // list and hands its audio and time to the player and the time label.
    void bindMpeg4Decoding();

    // TMarletFetch.cpp: the handlers bound, and the parts of the form the fetch's site is handed.
    void bindPictureHandlers();
    shell::MarletFetchSite::Form fetchSiteForm();

    // TMarletChannelButtons.cpp: the form as the channel buttons see it; the
    // buttons handed to them and their clicks bound to the handlers.
    shell::ChannelButtonBar::Site channelButtonSite();
    void bindChannelHandlers();

    // TMarletMuxMenu.cpp: the entries of the Muxtiplexer submenu, one exclusive group.
    void createMuxMenuEntries();
    QAction* muxEntryAction(const shell::MuxMenuEntry& entry) const;

    // TMarletTimeSearch.cpp: the form as the time search sees it.
    void bindTimeSearchHandlers();
    shell::TimeSearch::Site timeSearchSite();

    // TMarletFolderScan.cpp: the folder shown by DirectoryListBox1,
    // with its drive box and the file list that follow it. False when the
    // folder cannot be read.
    bool showFolder(const QString& folder);
    // showFolder for a folder the operator chose: "No disk !" when it cannot be read.
    bool openFolder(const QString& folder);


    // TMarletWindow.cpp
    void setFormSize(QSize size, std::optional<QPoint> at = std::nullopt);
    // The size a normal window takes for a width: the width the minimum rule
    // allows and the height that follows it for the standard on show, so
    // that a change of both is one request to the window system.
    QSize fittedSize(int width) const;
    // The window system is told the minimum of the list panel's state.
    void tellMinimumSize();
    void showListPanelControls(bool shown);
    void centreOnScreen();

    shell::TelemetryPanel telemetryPanel_{*this, Telemetry, View, Position.VideoStandard};
    shell::SnapshotSaver snapshot_;
    shell::ExportLauncher exportLauncher_;
    // The picture views: each draws a picture the fetch read into the back
    // buffer; the fetch reaches them through MarletFetchSite, the row
    // selections directly.
    shell::PictureViews views_;
    shell::ChannelButtonBar channelButtons_;
    std::vector<QAction*> muxEntryActions_;  // in the order of the menu's entries
    shell::TimeSearch timeSearch_;
    bool redrawPending_ = false;

    shell::RecordingLists lists_{Source, Position.VideoStandard};
    shell::RecordingFolder folder_;  // the folder of DirectoryListBox1 and FileListBox1
    // The disk scan, the modes and the filters of the list panel.
    shell::SourcePanel sources_;

    std::unique_ptr<shell::MarletPlaySite> playSite_;
    std::unique_ptr<shell::MarletSelectionSite> selectionSite_;
    std::unique_ptr<shell::RowSelection> selection_;
    shell::Transport* transport_ = nullptr;  // a child of the form
    std::unique_ptr<shell::AudioPlayer> audioPlayer_;

    shell::SettingsLocation settingsLocation_;
    shell::IniFile settingsFile_;  // the file as read at start-up, written back at shutdown
    // The play row in order, as the layout places it.
    std::array<shell::SkinImage*, 11> playButtons_{};
    QSize laidOutFor_;  // the form size the controls were last placed for
    // A size below the minimum that the window system gave and the form
    // answered with the minimum; given again, it stands.
    std::optional<QSize> sizeAnswered_;
    shell::WindowDrag formDrag_;  // the drag on the skin's background that moves the window
    QPoint sizeOrigin_;
    bool sizingByHand_ = false;
    bool placedOnScreen_ = false;  // the first show centres the window
    std::optional<QRect> normalPlace_;  // where the normal window was when it was last maximized
};

// The form variable of the main form; null outside its lifetime.
extern TMarlet* Marlet;
