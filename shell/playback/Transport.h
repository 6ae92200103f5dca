// The transport of playback: Play, Pause and Stop, the speed buttons, the
// single steps, next and previous recording, the keys of the recording
// lists and the play tick, with their faces, hints, enabled and shown
// controls and status texts. It writes MarletPlayback, the play controls
// and the timer, and asks the rest of the viewer through TransportSite.
// Widget-free: the main form binds its controls to it, tests drive it with
// a fake position bar and a fake clock.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

#include "shell/playback/PictureTimeline.h"
#include "shell/playback/TransportPorts.h"
#include "shell/state/MarletPlayback.h"

namespace shell {

class Transport : public QObject {
    Q_OBJECT
public:
    // clock: the 32-bit millisecond clock; it wraps.
    Transport(MarletPlayback& state, TransportView& view, PositionBar& bar, TransportSite& site,
              std::function<uint32_t()> clock, QObject* parent = nullptr);

    // The clock playback measures its time by, in place of the one it was made with.
    void useClock(std::function<uint32_t()> clock) { clock_ = std::move(clock); }

    const MarletPlayback& state() const { return state_; }
    bool playing() const { return view_.timerActive(); }

    // Play, pause and stop.
    void playPressed();
    void playReleased();
    void pausePressed();
    void stopPressed();
    void stopReleased();
    // The stop at the end of playback, which shows the row again.
    void endOfPlayback();
    // Pauses without touching speeds, directions or faces.
    void pauseKeepingSpeeds();
    // Pauses if playing, for work on the current picture.
    void playToPause();
    void startPlayback();
    // The frame-interval lookup of the first fetch of an entry.
    void applyFrameInterval();
    // A wide recording's first fetch: the timer ticks PlaySpeed x 10 ms, the
    // pictures' own gaps deciding when the position moves.
    void applyWideInterval();
    // What a row selection does to playback: normal speed, and (withPause)
    // the pause state cleared.
    void rowSelected(bool withPause);

    // Control presets.
    void enablePlayButtons();
    void showStoppedState();
    void showNoRecordState();

    // Speeds and steps.
    void fastPressed();
    void fastReleased();
    void slowPressed();
    void slowReleased();
    void stepBackPressed();
    void stepBackClicked();
    void stepBackReleased();
    void stepForwardPressed();
    void stepForwardReleased();
    void timeSearchPressed();
    void timeSearchReleased();

    // Moving between recordings.
    void nextPressed();
    void nextReleased();
    void previousPressed();
    void previousReleased();
    // A key on a recording list; true when it is one the transport handles.
    // A key that toggles a state (Space plays or pauses, Enter maximizes or
    // restores the window) acts once a press: the repeats of a held key are
    // taken and do nothing, so that the state does not flip for as long as
    // the key stays down.
    bool listKey(int key, bool repeat = false);
    // The double click on a row: the row shown and played from its start at normal speed.
    void rowDoubleClicked();
    // Playback at normal speed forward from the position on show.
    void playFromPosition();
    // The time search started while the Play button was disabled leaves it
    // so, with Stop and the hidden Pause enabled.
    void showPlayingControls();

    // One tick of the play timer.
    void tick();

signals:
    // The MPEG-4 frame of the current group the decoding is to show next,
    // announced before the position moves to it.
    void mpeg4FrameWanted(int32_t frame);

private:
    friend struct PlayedFamilies;

    // The operations a family's row picks from (PlayedFamilies.cpp).
    // Starting the timer: timed ticks take the interval found, or keep the
    // timer's own, no shorter than a display's picture; a stream's timer
    // takes the interval found as it stands.
    void startTimedTimer(std::optional<int> interval);
    void startStreamTimer(std::optional<int> interval);
    // Each tick: the timer keeps its interval, or follows the speed.
    void keepTickInterval();
    void followSpeedInterval();
    // A tick's move: MPEG-4 recordings through the frames of their groups and
    // other ones by their pictures' recorded moments, or always by the time
    // played against the entry's duration.
    void advancePicturesOrFrames(const RecordingFacts& facts, uint32_t now);
    void timedTick(const RecordingFacts& facts, uint32_t now);
    void recordedTick(const RecordingFacts& facts, uint32_t now);
    // A step: to the next picture, to the next frame of an MPEG-4 recording's
    // group or picture of another one, or along a stream's chain of headers.
    void stepPicture(bool forward, const RecordingFacts& facts);
    void stepPictureOrFrame(bool forward, const RecordingFacts& facts);
    void stepStreamHeader(bool forward, const RecordingFacts& facts);

    void pauseControls(bool playHint);
    void enableSix();
    void appendSpeed(const char* prefix, int32_t factor);
    void stopSettings();
    void moveToRow(int32_t row);
    void moveBy(int32_t delta);
    // endTick: the moment the entry's time ran out, when known.
    void leaveEntry(const RecordingFacts& facts, bool normalSpeedFirst, std::optional<uint32_t> endTick);
    void playTick(const RecordingFacts& facts);
    void mpeg4Tick(const RecordingFacts& facts, uint32_t now);
    void wantFrame(int32_t frame, const RecordingFacts& facts);
    void step(bool forward);
    void showFrame(int32_t position, int32_t frame, const RecordingFacts& facts);
    // Whether the tick marks lie 200 ms apart at normal speed, not 20.
    bool slowNtscPictures(const RecordingFacts& facts) const;
    // The recorded moments of the entry on show, for this playing of it.
    PictureTimeline& timelineOf(const RecordingFacts& facts);
    // The pictures a tick found due, as many as the family shows.
    void showDue(const std::vector<DuePicture>& due, const PlayedFamily& family);
    // The play timer's interval for the timed ticks, no shorter than a display's picture.
    void setTimedInterval(int milliseconds);
    int32_t playedDirection() const;

    MarletPlayback& state_;
    TransportView& view_;
    PositionBar& bar_;
    TransportSite& site_;
    std::function<uint32_t()> clock_;
    // The entry a timeline was made for, by where its rows and positions lie.
    struct TimelineEntry {
        bool fileMode = false;
        int32_t row = 0;
        int32_t minimum = 0;
        int32_t maximum = 0;
        bool operator==(const TimelineEntry&) const = default;
    };
    std::optional<PictureTimeline> timeline_;
    TimelineEntry timelineEntry_;
};

}  // namespace shell
