// The main form: the main window and the holder of the viewer's shared state.
// Every concern reads and writes these members directly, through the form
// variable Marlet. The form's code is split by concern over TMarlet*.cpp:
// construction and life cycle (TMarlet.cpp), the controls of the form
// (TMarletControls.cpp), state and settings (TMarletState.cpp), window and
// panel handling (TMarletWindow.cpp), the view set-up (TMarletInitView.cpp),
// the disk scan (TMarletDiskScan.cpp), the recording lists
// (TMarletLists.cpp), their type filters and the drive and folder controls
// (TMarletFilters.cpp), the File Mode folder scan (TMarletFolderScan.cpp),
// Disk Mode and File Mode (TMarletModes.cpp), the row selections
// (TMarletSelection.cpp), the states of the play controls
// (TMarletPlayControls.cpp) and the audio entry points (TMarletAudio.cpp).
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shell/FormAnchors.h"
#include "shell/IniFile.h"
#include "shell/MarletSettings.h"
#include "shell/SettingsPath.h"
#include "storage/TypeIndex.h"
#include "storage/VodFileRow.h"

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

namespace shell {
class RadioGroup;
class RecordingListModel;
class SkinImage;
class SkinLabel;
}  // namespace shell

// Sizes of the tables and buffers the form owns from start-up to shutdown
// (the index lists hold kIndexListCapacity rows, as the entry tables do).
inline constexpr size_t kEntryRowBytes = 128;
inline constexpr size_t kEntryRowWideBytes = 256;
inline constexpr size_t kEntryRow5802Bytes = 184;
inline constexpr size_t kHeaderSearchBufferBytes = 4194304;  // 8192 sectors
inline constexpr int kBmpStreamBytes = 54 + 720 * 576 * 3;   // one bitmap file of 720 x 576, 24 bits
inline constexpr int kChannelCount = 16;
inline constexpr size_t kGpsRecordBytes = 88;
inline constexpr size_t kGpsValidOffset = 2;  // GpsValid is byte 2 of GpsRecord

class TMarlet : public QWidget, public MarletSettings {
    Q_OBJECT
public:
    // settings: where the settings file is read and written; by default the
    // program's path with ".ini" (or the user's configuration folder).
    explicit TMarlet(QWidget* Owner = nullptr, std::optional<shell::SettingsLocation> settings = std::nullopt);
    ~TMarlet() override;

    // --- Life cycle --------------------------------------------------------------------
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void MarkFormClosed();

    // --- State and settings file -------------------------------------------------------
    void LoadSettings();
    void FormCreate(QObject* Sender);
    void ClearRTEntries();
    void SaveSettingsAndRelease();
    const shell::SettingsLocation& settingsLocation() const { return settingsLocation_; }

    // --- View set-up ---------------------------------------------------------------------
    void InitView();

    // --- Disk scan and index lists ---------------------------------------------------------
    // True when a recorder disk with entries was found; it became CurDisk.
    bool ScanDisks();
    void SortFileEntriesByType(int count);
    void CopyListGeometry(QWidget* source, QWidget* target);

    // --- Recording lists and type filters ----------------------------------------------
    // kind 1: the alarm list's columns ("Alarm"), otherwise "End Time".
    void SetupDiskListColumns(QTreeView* list, int kind);
    void SetupDiskList();
    void SetupFileList();
    void Fill5802List(QTreeView* list, int kind);
    // entry -1 keeps CurEntry.
    void FillDiskList(int entry);
    void FillFileList(int entry);
    QString EventLabel(const TAlarmRecord5802& record) const;
    void rgDiskRecTypeClick(QObject* Sender);
    void rgRecTypeClick(QObject* Sender);
    void cboDriveChange(QObject* Sender);
    void lstvwNoFile(int reset);

    // --- File Mode folder scan ----------------------------------------------------------
    void FileListBox1Change(QObject* Sender);

    // --- Row selections --------------------------------------------------------------------
    void NVRlstvwRecClick(QObject* Sender);
    void lstvwRecFileClick(QObject* Sender);

    // --- Disk Mode and File Mode -------------------------------------------------------
    void DiskModeClick(QObject* Sender);
    void FileModePathClick(QObject* Sender);

    // --- Window and panel handling -------------------------------------------------------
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
    void ReScanClick(QObject* Sender);
    void ChangeWindowSize();
    bool windowIsNormal() const;
    // The disk list in use: DisklstvwRec, or a 5802 disk's "All" or "Alarm / Motion" list.
    QTreeView* ActiveDiskList() const;

    // --- Playback side: states of the play controls and the entry points that
    //     the picture fetch, playback and audio concerns fill in --------------------------
    void ShowStoppedState();
    void ShowNoRecordState();
    void ResetAudioDevice();
    int PlayAudioBlock(int length, const QByteArray& stream);
    void DiskModeEvent();
    void FileModeClick(QObject* Sender);
    void tbDiskPicSel1Change(QObject* Sender);
    void tbPicSel1Change(QObject* Sender);
    void WMPaint();
    void btnStopBClick(QObject* Sender);
    void btnStopMouseUp(QObject* Sender);
    void btnnextMouseUp(QObject* Sender);
    void btnprevMouseUp(QObject* Sender);
    void tmrPlayTimer(QObject* Sender);
    void left_picMouseDown(QObject* Sender);
    void right_picMouseUp(QObject* Sender);
    void go_picClick(QObject* Sender);

    // ===================================================================================
    // Source and selection
    int32_t CurDisk = 0;
    int32_t CurRecType = 0;
    int32_t CurEntry = 0;
    TIndexListArrays FileIndexLists;
    TIndexListArrays DiskIndexLists;
    TIndexCounts FileIndexCounts{};
    TIndexCounts DiskIndexCounts{};
    std::vector<uint8_t> EntryTable;      // 4000 rows of 128 bytes
    std::vector<uint8_t> EntryTableWide;  // 4000 rows of 256 bytes
    std::vector<uint8_t> EntryTable5802;  // 4000 rows of 184 bytes
    std::vector<TVodFileRow> FileEntryTable;
    std::array<uint32_t, 5> AlarmEntry5802{};
    uint16_t AlarmChannels5802 = 0;
    int32_t Shown5802Row = 0;
    uint32_t ReportEmpty5802 = 0;
    uint8_t ShowNotFound = 0;
    int32_t InTimeSearch = 0;
    int32_t ContinuousPlay = 0;
    std::array<int32_t, 21> DiskReadFlag{};

    // Position of the picture shown
    uint32_t EntryStart = 0;
    uint32_t EntryEnd = 0;
    uint32_t EntryDuration = 0;  // milliseconds
    int32_t CurBlock = 0;
    uint32_t CurPicture = 0;
    uint32_t CurPicAddr = 0;  // sector address
    int32_t LastScrollPos = 0;
    int32_t LastAudioBlock = 0;
    std::array<uint8_t, 2060> BlockHeader{};
    std::array<uint8_t, 2048> WideBlockHeader{};
    std::array<uint8_t, 512> StreamBlockHeader{};
    int32_t PictureSizeCode = 0;
    int32_t VideoStandard = 0;  // 1 NTSC, 2 PAL

    // View
    int32_t SelChannel = 0;
    uint32_t MuxType = 0;
    int32_t MuxChannel = 0;
    uint8_t ChannelPage = 0;
    int32_t SidePanelWidth = 0;
    uint8_t ListPanelShrunk = 0;
    QImage WorkBitmap;
    QImage SplitBitmap;
    std::array<QImage, kChannelCount> ChannelBitmaps;
    std::array<QImage, 3> LayoutBitmaps;
    QImage FrameBitmap;
    QByteArray BmpStream;
    std::array<shell::SkinImage*, kChannelCount> ChannelButtons{};
    std::array<QString, kChannelCount> ChannelTitles;

    // Playback
    int32_t PlaySpeed = 0;
    int32_t SlowFactor = 0;
    int32_t PlayDirection = 0;
    int32_t SlowDirection = 0;
    uint8_t Paused = 0;
    uint8_t InTick = 0;
    uint32_t PlayStartTick = 0;
    int32_t LastPictureGap = 0;

    // MPEG-4 decoding
    int32_t Mpeg4Decoder = 0;  // Tessel handle, -1 until the first MPEG-4 picture
    uint32_t Mpeg4Block = 0;
    int32_t Mpeg4WantedFrame = 0;
    int32_t Mpeg4LastFrame = 0;
    const uint8_t* Mpeg4BlockHeader = nullptr;

    // Audio
    uintptr_t WaveOut = 0;  // open audio device, 0 when closed
    QByteArray AudioBuffer;

    // Telemetry
    std::array<uint8_t, kGpsRecordBytes> GpsRecord{};
    int32_t VehicleSignals = 0;
    intptr_t GpsPort = 0;  // open NMEA port, 0 when closed
    QByteArray GpsText;
    int32_t GpsTextLen = 0;
    QByteArray LastGpsText;

    // Snapshot and export
    int32_t ShotNumber = 0;
    int32_t BatchExport = 0;
    int32_t BatchIndex = 0;
    int32_t BatchCount = 0;
    QString BatchFolder;

    // Window and process
    uint32_t StatusCode = 0;  // bit 0: the main form has been closed

    std::vector<uint8_t> HeaderSearchBuffer;

    // ===================================================================================
    // Controls of the form (object names as the members)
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
    QLabel* ntsc_or_pal = nullptr;
    shell::SkinLabel* lblPicTime = nullptr;
    QLabel* Latitude = nullptr;
    QLabel* Longitude = nullptr;
    shell::SkinImage* iconStop = nullptr;
    shell::SkinImage* iconLeft = nullptr;
    shell::SkinImage* iconRight = nullptr;
    shell::SkinImage* BitBtn0 = nullptr;
    shell::SkinImage* Mux_Up_Dn = nullptr;
    shell::SkinImage* Muxtiplexer = nullptr;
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
    // TMarletControls.cpp: builds the controls as the form resource places them.
    void createControls();
    void createTitleRow();
    void createPictureColumn();
    void createPlayControls();
    void createChannelRow();
    void createListPanel();
    void createHiddenControls();
    void bindWindowHandlers();

    // TMarletLists.cpp: the list models, the lists' look and the handlers of the lists,
    // filters, modes and folder controls.
    void createRecordingLists();
    void bindListHandlers();

    // TMarletDiskScan.cpp: the Disk Mode controls as a 5802 disk wants them, and back.
    void arrangeDiskControlsFor5802();
    void restoreDiskControls();

    // TMarletFolderScan.cpp: the folder shown by DirectoryListBox1, with its drive
    // box and the file list that follow it. False when the folder cannot be read.
    bool showFolder(const QString& folder);
    // showFolder for a folder the operator chose: "No disk !" when it cannot be read.
    bool openFolder(const QString& folder);
    void fillFolderList();

    // TMarletModes.cpp
    void invalidatePictureArea();

    // TMarletWindow.cpp
    void setFormWidth(int width);
    void setFormSize(QSize size);
    void showListPanelControls(bool shown);

    shell::RecordingListModel* diskRows_ = nullptr;
    shell::RecordingListModel* rows5802All_ = nullptr;
    shell::RecordingListModel* rows5802Alarm_ = nullptr;
    shell::RecordingListModel* fileRows_ = nullptr;
    // How far a 5802 disk raised the disk list into the filter's room; 0 in the form's own layout.
    int diskListRaise_ = 0;
    QString shownFolder_;  // the folder of DirectoryListBox1 and FileListBox1

    shell::SettingsLocation settingsLocation_;
    shell::IniFile settingsFile_;  // the file as read at start-up, written back at shutdown
    shell::FormAnchors anchors_;
    QPoint dragOffset_;
    QPoint sizeOrigin_;
    bool draggingByHand_ = false;
    bool sizingByHand_ = false;
};

// The form variable of the main form; null outside its lifetime.
extern TMarlet* Marlet;
