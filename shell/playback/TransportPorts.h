// What the transport of playback drives and reads without knowing the form:
// the play controls (faces, hints, enabled and shown, the status text and
// the play timer), the position bar (PositionBar.h), and the rest of the viewer (the
// recording on show and the operations of the concerns that own it). The
// main form implements them over its widgets; tests over plain values.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "shell/PositionBar.h"
#include "shell/common/SkinFace.h"
#include "shell/playback/FrameIntervals.h"
#include "shell/playback/PictureTimeline.h"
#include "shell/playback/StepMath.h"

namespace shell {

// The controls the transport sets, by what they do.
enum class PlayControl {
    Play,              // btnPlay
    Pause,             // btnPause, hidden
    Stop,              // btnStop
    Slow,              // btnSlow
    Fast,              // btnFast
    StepBack,          // left_pic
    StepForward,       // right_pic
    Previous,          // btnprev
    Next,              // btnnext
    Snapshot,          // btnShot
    Export,            // btnExport
    TimeSearch,        // go_pic
    ModeList,          // lstvwRec in File Mode, DisklstvwRec in Disk Mode
    RecordTypeFilter,  // rgRecType
    DriveBox,          // cboDrive
    FolderList,        // DirectoryListBox1
    FolderDriveBox,    // DriveComboBox1
};

class TransportView {
public:
    virtual ~TransportView() = default;
    virtual void setFace(PlayControl control, SkinFace face) = 0;
    virtual void setHint(PlayControl control, const QString& hint) = 0;
    virtual bool isEnabled(PlayControl control) const = 0;
    virtual void setEnabled(PlayControl control, bool enabled) = 0;
    virtual void setShown(PlayControl control, bool shown) = 0;
    virtual QString status() const = 0;  // lblStatus
    virtual void setStatus(const QString& status) = 0;
    // tmrPlay: on means playing.
    virtual bool timerActive() const = 0;
    virtual void setTimerActive(bool active) = 0;
    virtual int timerInterval() const = 0;
    virtual void setTimerInterval(int milliseconds) = 0;
};

class Transport;
struct RecordingFacts;

// How playback moves through the recordings of one recorder family; the
// family's description hands it to the transport with the recording's facts,
// and the transport takes each operation that differs between families from
// it (shell/playback/PlayedFamilies.cpp holds the rows).
struct PlayedFamily {
    int32_t firstPosition = 0;     // where Stop leaves the position
    bool multiplexWarmUp = false;  // Stop walks a multiplexed recording's first positions
    bool wideIntervals = false;    // the pictures of wide blocks play by the gaps between them
    // Of the pictures that come due in one tick, how many are shown: the last
    // one, or where each camera's picture goes to a cell of its own, the last
    // one of each cell's.
    size_t picturesATick = 1;
    // The play timer's interval as playback starts, and how the timer takes it.
    StartIntervalRule startInterval = nullptr;
    void (Transport::*startTimer)(std::optional<int> interval) = nullptr;
    // What each tick does to the timer's interval before it moves the position.
    void (Transport::*paceTick)() = nullptr;
    // One tick's move through the recording.
    void (Transport::*advance)(const RecordingFacts& facts, uint32_t now) = nullptr;
    // One single step forward or back.
    void (Transport::*step)(bool forward, const RecordingFacts& facts) = nullptr;
};
// The rows, one a family (PlayedFamilies.cpp); the transport lets them name
// its operations, which nothing else calls.
struct PlayedFamilies {
    static const PlayedFamily kRecordingFile;
    static const PlayedFamily kNvrFile;
    static const PlayedFamily kDefaultDisk;
    static const PlayedFamily kWideDisk;
    static const PlayedFamily k5802Disk;
};

// The recording on show, as playback reads it.
struct RecordingFacts {
    bool fileMode = false;
    const PlayedFamily* family = &PlayedFamilies::kDefaultDisk;  // the recording's family, never null
    int32_t rowCount = 0;                                        // rows of the list in use: 0 means no recording
    bool folderHoldsFiles = false;                               // File Mode: FileListBox1 holds a file
    int32_t CurEntry = 0;
    uint32_t EntryDuration = 0;
    uint32_t MuxType = 0;
    PictureRate rate;
    // The block on show.
    uint32_t itemCount = 0;  // of its header
    uint32_t CurPicture = 0;
    int32_t Mpeg4WantedFrame = 0;
    int mpeg4FramesPerSecond = 0;  // of the last MPEG-4 block read
    uint32_t mpeg4FrameCount = 0;
    std::optional<int32_t> widePictureGap;  // wide disks: milliseconds to the next picture
};

class TransportSite {
public:
    virtual ~TransportSite() = default;
    virtual RecordingFacts facts() const = 0;
    // The row click of the list in use: its selected row made current and drawn.
    virtual void rowClick() = 0;
    // Selects the row in the list in use, as the operator would.
    virtual void selectRow(int32_t row) = 0;
    // Playback goes on with the row after the end of the current one; the row click shows it.
    virtual void continueAt(int32_t row) = 0;
    virtual void endContinuousPlay() = 0;
    // ResetAudioDevice when the sound output is open.
    virtual void stopSound() = 0;
    // The sound of the current block from the picture on show (the Play button).
    virtual void startBlockSound() = 0;
    // The picture at the current position drawn again.
    virtual void redrawPicture() = 0;
    // Which picture each position of the entry on show shows, as the fetch
    // places it; for the positions one step looks at (it reads what it needs
    // and draws nothing).
    virtual PictureAt pictureMap() = 0;
    // When the picture each position of the entry on show shows during play
    // was recorded, as the fetch places it in a play tick (it reads what it
    // needs and draws nothing); for the ticks of one playing of the entry.
    virtual RecordedPictures recordedPictures() = 0;
    // 5802 disks: the stream header next to the one on show, forward or
    // back in its chain, is drawn and the bar follows it; at either end of
    // the recording nothing changes.
    virtual void showNeighbourStreamHeader(bool forward) = 0;
    // No GPS position, speed or vehicle signals shown for a stopped recording.
    virtual void clearTelemetry() = 0;
    // The window between normal and maximized, with the Maximize button's face.
    virtual void toggleWindowState() = 0;
};

}  // namespace shell
