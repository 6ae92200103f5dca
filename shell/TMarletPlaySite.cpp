// The main form's side of the transport's ports: the play controls and
// timer, and the recording on show through the concerns that own it.
#include "shell/MarletPlaySite.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>

#include <chrono>

#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/BlockSound.h"
#include "shell/source/ListRows.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"

namespace shell {
namespace {

// Gives the milliseconds between a picture and the next one in the wide block header. The
// subtraction is done in uint32_t, so a clock wrap still gives the true gap: an item at 4294967290
// followed by one at 10 gives 16. A picture of 1000 ms followed by 1040 ms gives 40.
std::optional<int32_t> wideGapAfter(std::span<const uint8_t> header, uint32_t picture) {
    // The next item must also lie within the header's items. Reading either item can still fail
    // when the header bytes are too short, which also yields nullopt.
    if (picture + 1 >= records::kMaxWideBlockItems) return std::nullopt;
    const records::ByteReader reader(header);
    const std::optional<TWidePictureItem> item = reader.element<&TWideBlockHeader::Items>(picture);
    const std::optional<TWidePictureItem> next = reader.element<&TWideBlockHeader::Items>(picture + 1);
    if (!item || !next) return std::nullopt;
    return int32_t(uint32_t(next->TimeMs) - uint32_t(item->TimeMs));
}

}  // namespace

// Milliseconds of steady_clock truncated to 32 bits, so the value wraps about every 49.7 days.
// Differences of two readings taken in uint32_t stay right across one wrap.
uint32_t systemMilliseconds() {
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

// Only the skin-image play controls map here. Every other control gives nullptr.
SkinImage* MarletPlaySite::imageOf(PlayControl control) const {
    switch (control) {
        case PlayControl::Play:
            return form_.btnPlay;
        case PlayControl::Pause:
            return form_.btnPause;
        case PlayControl::Stop:
            return form_.btnStop;
        case PlayControl::Slow:
            return form_.btnSlow;
        case PlayControl::Fast:
            return form_.btnFast;
        case PlayControl::StepBack:
            return form_.left_pic;
        case PlayControl::StepForward:
            return form_.right_pic;
        case PlayControl::Previous:
            return form_.btnprev;
        case PlayControl::Next:
            return form_.btnnext;
        case PlayControl::Snapshot:
            return form_.btnShot;
        case PlayControl::Export:
            return form_.btnExport;
        case PlayControl::TimeSearch:
            return form_.go_pic;
        default:
            return nullptr;
    }
}

// ModeList follows the mode at the time of the call. In Disk Mode it is always DisklstvwRec, even
// when a 5802 list is the active one. Controls not named here fall back to imageOf.
QWidget* MarletPlaySite::widgetOf(PlayControl control) const {
    switch (control) {
        case PlayControl::ModeList:
            return form_.FileMode->isChecked() ? form_.lstvwRec : form_.DisklstvwRec;
        case PlayControl::RecordTypeFilter:
            return form_.rgRecType;
        case PlayControl::DriveBox:
            return form_.cboDrive;
        case PlayControl::FolderList:
            return form_.DirectoryListBox1;
        case PlayControl::FolderDriveBox:
            return form_.DriveComboBox1;
        default:
            return imageOf(control);
    }
}

// Controls without a skin image are skipped, so a face can be set for any control.
void MarletPlaySite::setFace(PlayControl control, SkinFace face) {
    if (SkinImage* image = imageOf(control)) image->loadFace(face);
}

// These calls use widgetOf's result directly, so the control must be one that widgetOf maps to a
// widget.
void MarletPlaySite::setHint(PlayControl control, const QString& hint) { widgetOf(control)->setToolTip(hint); }
bool MarletPlaySite::isEnabled(PlayControl control) const { return widgetOf(control)->isEnabled(); }
void MarletPlaySite::setEnabled(PlayControl control, bool enabled) { widgetOf(control)->setEnabled(enabled); }
void MarletPlaySite::setShown(PlayControl control, bool shown) { widgetOf(control)->setVisible(shown); }
QString MarletPlaySite::status() const { return form_.lblStatus->text(); }
void MarletPlaySite::setStatus(const QString& status) { form_.lblStatus->setText(status); }
bool MarletPlaySite::timerActive() const { return form_.tmrPlay->isActive(); }

// QTimer::start restarts a running timer. Starting only when inactive keeps the countdown already
// in progress.
void MarletPlaySite::setTimerActive(bool active) {
    if (!active) {
        form_.tmrPlay->stop();
    } else if (!form_.tmrPlay->isActive()) {
        form_.tmrPlay->start();
    }
}

int MarletPlaySite::timerInterval() const { return form_.tmrPlay->interval(); }
void MarletPlaySite::setTimerInterval(int milliseconds) { form_.tmrPlay->setInterval(milliseconds); }


// Gathers, at the time of the call, everything the transport needs about the recording on show,
// from the form's state, the fetcher's read state and the raw block headers.
RecordingFacts MarletPlaySite::facts() const {
    const MarletSource& source = form_.Source;
    const PictureReadState& read = form_.Fetch.readState();
    RecordingFacts facts;
    facts.fileMode = form_.FileMode->isChecked();
    const int disk = source.CurDisk;
    facts.family = form_.playedFamily();
    // The record type is clamped into the range of DiskIndexCounts, and the same index serves
    // FileIndexCounts. With four counts, a CurRecType of 7 gives 3 and -1 gives 0.
    const size_t type = size_t(std::clamp<int32_t>(source.CurRecType, 0, int32_t(source.DiskIndexCounts.size()) - 1));
    // In Disk Mode with no disk chosen (CurDisk below 0), rowCount keeps its default. In Disk Mode
    // with the alarm 5802 list active, the count comes from the alarm records instead of the
    // type's count.
    if (facts.fileMode) {
        facts.rowCount = source.FileIndexCounts[type];
    } else if (disk >= 0) {
        const bool alarmList = form_.ActiveDiskList() == form_.listView5802Alarm;
        facts.rowCount = alarmList ? NoxTool.Alarm5802Count : source.DiskIndexCounts[type];
    }
    facts.folderHoldsFiles = form_.FileListBox1->count() > 0;
    facts.CurEntry = source.CurEntry;
    facts.EntryDuration = form_.Position.EntryDuration;
    facts.MuxType = form_.View.shownMuxType();
    facts.rate = {.VideoStandard = form_.Position.VideoStandard,
                  .PictureModeFlag = form_.Position.Recording.PictureModeFlag,
                  .RecordFormat = form_.Position.Recording.RecordFormat,
                  .PictureRateTable = form_.Position.Recording.PictureRateTable,
                  .PictureRateIndex = form_.Position.Recording.PictureRateIndex};
    // A block header too short for ItemCount gives 0 items. The MPEG-4 fields below fall back to 0
    // the same way.
    facts.itemCount = records::ByteReader(read.BlockHeader).field<&TBlockHeader::ItemCount>().value_or(0);
    facts.CurPicture = read.CurPicture;
    facts.Mpeg4WantedFrame = form_.Mpeg4.Mpeg4WantedFrame();
    const records::ByteReader mpeg4(form_.Mpeg4.Mpeg4BlockHeader());
    facts.mpeg4FramesPerSecond = mpeg4.field<&TMpeg4Block::FrameRate>().value_or(0);
    facts.mpeg4FrameCount = mpeg4.field<&TMpeg4Block::FrameCount>().value_or(0);
    // The gap is read only for families with wideIntervals. facts.family is dereferenced here, so
    // playedFamily must give a family.
    if (facts.family->wideIntervals) facts.widePictureGap = wideGapAfter(read.WideBlockHeader, read.CurPicture);
    return facts;
}

// Selects the current row again, with drawing, in whichever mode is on.
void MarletPlaySite::rowClick() {
    if (form_.FileMode->isChecked()) {
        form_.selectFileRow(Draw::Yes);
    } else {
        form_.selectDiskRow(Draw::Yes);
    }
}

// Unlike widgetOf's ModeList, Disk Mode here uses ActiveDiskList, so the row can land in a 5802
// list.
void MarletPlaySite::selectRow(int32_t row) {
    shell::selectRow(form_.FileMode->isChecked() ? form_.lstvwRec : form_.ActiveDiskList(), row);
}

void MarletPlaySite::continueAt(int32_t row) { form_.Source.continueAt(row); }
void MarletPlaySite::endContinuousPlay() { form_.Source.endContinuousPlay(); }

// The device is reset only while a wave-out handle is open.
void MarletPlaySite::stopSound() {
    if (form_.Audio.WaveOut != 0) form_.ResetAudioDevice();
}

// Only blocks of plain recordings carry an audio part in item 0: the
// default-format disks and the recording files.
void MarletPlaySite::startBlockSound() {
    // The place callable may be empty or may refuse the block. Either way no sound is read. When
    // the bytes read come back empty, nothing is played.
    const SoundPlace place = form_.blockSound();
    const MarletSource& source = form_.Source;
    const PictureReadState& read = form_.Fetch.readState();
    BlockSoundSource sound{.fileMode = form_.FileMode->isChecked(),
                           .drive = source.CurDisk,
                           .curBlock = read.CurBlock,
                           .curPicture = read.CurPicture,
                           .blockHeader = read.BlockHeader,
                           .RecordFormat = form_.Position.Recording.RecordFormat,
                           .mpeg4Block = form_.Mpeg4.Mpeg4BlockHeader()};
    if (!place || !place(source, sound)) return;
    const QByteArray bytes = readBlockSound(NoxTool, sound);
    if (!bytes.isEmpty()) form_.PlayAudioBlock(int(bytes.size()), bytes);
}

void MarletPlaySite::redrawPicture() { form_.requestRedraw(); }
PictureAt MarletPlaySite::pictureMap() { return form_.Fetch.pictureMap(); }
RecordedPictures MarletPlaySite::recordedPictures() { return form_.Fetch.recordedPictures(); }
void MarletPlaySite::showNeighbourStreamHeader(bool forward) { form_.Fetch.showNeighbourStreamHeader(forward); }

void MarletPlaySite::clearTelemetry() { form_.clearPictureTelemetry(); }

// MaximizeClick changes the window first, and the face then follows the new state. A window that
// is now normal shows the Maximize face, otherwise Restore.
void MarletPlaySite::toggleWindowState() {
    form_.MaximizeClick(form_.Maximize);
    form_.Maximize->loadFace(form_.windowIsNormal() ? SkinFace::Maximize : SkinFace::Restore);
}

}  // namespace shell
