// The main form's state: its start values, the settings file read at
// start-up and written back in full at shutdown, the tables and buffers that
// live as long as the form, and their release.
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QComboBox>
#include <QCoreApplication>

#include "decoders/tessel/Tessel.h"
#include "platform/Trace.h"
#include "shell/SettingsFile.h"
#include "shell/TMarlet.h"
#include "shell/WindowRules.h"
#include "shell/common/SkinImage.h"
#include "storage/TNoxTool.h"

namespace {

template <size_t N>
void allocateIndexLists(std::array<std::unique_ptr<int32_t[]>, N>& lists) {
    for (auto& list : lists) list = std::make_unique<int32_t[]>(kIndexListCapacity);
}

template <class Container>
void release(Container& container) {
    Container().swap(container);
}

}  // namespace

void TMarlet::LoadSettings() {
    Shown5802Row = -1;
    StatusCode = 0;
    ShowNotFound = 1;
    NoxTool.DiskFamily = kNoRecorderDisk;

    tmrPlay->stop();
    InTick = 0;
    ChannelPage = 1;
    ShotNumber = 1;
    SlowFactor = 1;
    PlaySpeed = 1;
    PlayDirection = 1;
    SlowDirection = 1;
    GpsTextLen = 0;
    SidePanelWidth = shell::kSidePanelWidthShown;
    InTimeSearch = 0;
    VehicleSignals = 0;

    btn_closeList->show();
    Paused = 0;
    ReScan->setEnabled(true);
    ReScan->loadFace(1079);

    StartDir = QDir::currentPath();
    settingsFile_.load(settingsLocation_.readPath);
    shell::readSettings(settingsFile_, *this);

    CurDisk = -1;

    // The composition bitmaps start empty; the views give them their sizes.
    WorkBitmap = QImage();
    SplitBitmap = QImage();
    for (QImage& bitmap : ChannelBitmaps) bitmap = QImage();
    for (QImage& bitmap : LayoutBitmaps) bitmap = QImage();
    FrameBitmap = QImage();

    HeaderSearchBuffer.assign(kHeaderSearchBufferBytes, 0);
    for (auto& list : FileIndexLists) list.reset();
    LastAudioBlock = -1;

    BmpStream = QByteArray(kBmpStreamBytes, '\0');
    Mpeg4Decoder = -1;
}

void TMarlet::FormCreate(QObject*) {
    platform::setTraceEnabled(DebugConsole != 0);
    SelChannel = 0;
    allocateIndexLists(DiskIndexLists);
    allocateIndexLists(FileIndexLists);
    EntryTable5802.assign(kIndexListCapacity * kEntryRow5802Bytes, 0);
    EntryTableWide.assign(kIndexListCapacity * kEntryRowWideBytes, 0);
    EntryTable.assign(kIndexListCapacity * kEntryRowBytes, 0);
    InitView();
}

void TMarlet::ClearRTEntries() {
    DiskIndexCounts.fill(0);
    CurDisk = -1;
    NoxTool.Alarm5802Count = 0;
    cboDrive->clear();
}

// The settings go back to the file they came from (or to the user's
// configuration folder when the program's folder cannot be written), keeping
// the file's comments and any keys of other versions.
void TMarlet::SaveSettingsAndRelease() {
    shell::writeSettings(*this, QCoreApplication::applicationFilePath(), settingsFile_);
    const QString& target = settingsLocation_.writePath;
    if (!QDir().mkpath(QFileInfo(target).path()) || !settingsFile_.save(target)) {
        platform::trace("settings could not be written to %s\n", qUtf8Printable(target));
    }

    release(HeaderSearchBuffer);
    DeleteXvidDecoder(Mpeg4Decoder);

    WorkBitmap = QImage();
    SplitBitmap = QImage();
    for (QImage& bitmap : ChannelBitmaps) bitmap = QImage();
    for (QImage& bitmap : LayoutBitmaps) bitmap = QImage();
    FrameBitmap = QImage();

    if (WaveOut != 0) ResetAudioDevice();
    InTick = 0;

    for (auto& list : DiskIndexLists) list.reset();
    for (auto& list : FileIndexLists) list.reset();
    release(EntryTable5802);
    release(EntryTableWide);
    release(EntryTable);
    release(FileEntryTable);

    BmpStream = QByteArray();
    NoxTool.Close();
}
