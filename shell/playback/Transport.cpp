#include "shell/playback/Transport.h"

#include <QScopedValueRollback>
#include <Qt>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "shell/playback/PlayTicks.h"
#include "shell/playback/StepMath.h"
#include "storage/records/BlockRecords.h"

namespace shell {
namespace {

using PC = PlayControl;

constexpr int32_t kKeyStep = 10;
constexpr int32_t kMuxWarmUpEnd = 20;
constexpr int32_t kMuxWarmUpMinimumMaximum = 22;
// A wrap of the clock shows as a start mark more than half the clock's range ahead.
constexpr uint32_t kClockHalfRange = 0x80000000u;
// A display shows a new picture about every 16 ms: a timer that ticks faster
// fetches, decodes and paints pictures nobody sees, and at 16x or 32x keeps
// the GUI thread busy all the time. The ticks measure the time played, so a
// slower timer keeps their pace; the 5802 timer keeps its own interval, which
// only sets how often its tick looks at the clock.
constexpr int kDisplayFrameMs = 16;
// Pictures one tick looks at beyond the one on show: far more than come due
// at 32x, few enough that a stretch of damage costs a tick little.
constexpr size_t kMostPicturesLookedAt = 1000;
// MPEG-4 groups one tick enters: a second's frames at 32x, or a stall's.
constexpr size_t kMostGroupsATick = 64;

constexpr std::initializer_list<PC> kSixAfterPause = {PC::Play, PC::Stop, PC::Slow, PC::Fast, PC::Previous, PC::Next};
constexpr std::initializer_list<PC> kRecordButtons = {PC::Stop,     PC::Slow,     PC::Fast, PC::StepForward,
                                                      PC::StepBack, PC::Snapshot, PC::Next, PC::Previous};

struct FaceOf {
    PC control;
    SkinFace face;
};

constexpr FaceOf kPlayingFaces[] = {
    {PC::Slow, SkinFace::Slow},         {PC::Fast, SkinFace::Fast},
    {PC::StepBack, SkinFace::StepBack}, {PC::StepForward, SkinFace::StepForward},
    {PC::Previous, SkinFace::Previous}, {PC::Next, SkinFace::Next},
    {PC::Stop, SkinFace::Stop},
};

constexpr FaceOf kStoppedFaces[] = {
    {PC::Play, SkinFace::Play},
    {PC::Stop, SkinFace::Stop},
    {PC::Snapshot, SkinFace::Snapshot},
    {PC::Slow, SkinFace::Slow},
    {PC::Fast, SkinFace::Fast},
    {PC::StepBack, SkinFace::StepBack},
    {PC::StepForward, SkinFace::StepForward},
    {PC::Previous, SkinFace::Previous},
    {PC::Next, SkinFace::Next},
};

// The list keys whose press toggles a state.
bool togglesState(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

Transport::Transport(MarletPlayback& state, TransportView& view, PositionBar& bar, TransportSite& site,
                     std::function<uint32_t()> clock, QObject* parent)
    : QObject(parent), state_(state), view_(view), bar_(bar), site_(site), clock_(std::move(clock)) {}

// ---- Play, pause and stop ------------------------------------------------------

void Transport::playPressed() { view_.setFace(PC::Play, SkinFace::PlayPressed); }
void Transport::pausePressed() { view_.setFace(PC::Play, SkinFace::PausePressed); }
void Transport::stopPressed() { view_.setFace(PC::Stop, SkinFace::StopPressed); }

// Without a recording there is nothing to play, so the toggle does nothing.
void Transport::playReleased() {
    if (site_.facts().rowCount <= 0) return;
    state_.PlayDirection = 1;
    state_.SlowDirection = 1;
    if (playing()) {
        pauseControls(true);
        state_.PlaySpeed = 1;
        state_.SlowFactor = 1;
        state_.Paused = 1;
        view_.setHint(PC::Slow, QStringLiteral("Slow backward"));
        view_.setHint(PC::Fast, QStringLiteral("Slow forward"));
    } else {
        view_.setFace(PC::Play, SkinFace::Pause);
        view_.setHint(PC::Play, QStringLiteral("Pause"));
        view_.setHint(PC::Slow, QStringLiteral("Fast backward"));
        view_.setHint(PC::Fast, QStringLiteral("Fast forward"));
        state_.PlaySpeed = 1;
        state_.SlowFactor = 1;
        state_.Paused = 0;
        startPlayback();
        site_.startBlockSound();
    }
    view_.setEnabled(PC::Snapshot, !view_.isEnabled(PC::Snapshot));
}

// The Stop button shows the entry's first picture itself: a position bar
// already at the start fires no fetch.
void Transport::stopReleased() {
    view_.setHint(PC::Play, QStringLiteral("Play"));
    site_.stopSound();
    view_.setFace(PC::Stop, SkinFace::Stop);
    view_.setFace(PC::Play, SkinFace::Play);
    const RecordingFacts facts = site_.facts();
    const int32_t start = facts.family->firstPosition;
    state_.SlowFactor = 1;
    state_.PlaySpeed = 1;
    view_.setStatus(QStringLiteral("STOP"));
    showStoppedState();
    const int32_t before = bar_.position();
    bar_.setPosition(start);
    if (bar_.position() == before) site_.redrawPicture();
    // The split view of a multiplexed recording fills as the fetch walks its first positions.
    if (facts.family->multiplexWarmUp && bar_.maximum() > kMuxWarmUpMinimumMaximum && facts.MuxType != 0) {
        while (bar_.position() < kMuxWarmUpEnd) {
            const int32_t at = bar_.position();
            bar_.setPosition(at + 1);
            if (bar_.position() == at) break;
        }
        bar_.setPosition(0);
    }
}

// The closing row click shows the row's first picture.
void Transport::endOfPlayback() {
    view_.setHint(PC::Play, QStringLiteral("Play"));
    state_.PlayDirection = 1;
    state_.SlowDirection = 1;
    site_.stopSound();
    stopSettings();
    site_.rowClick();
}

void Transport::stopSettings() {
    state_.SlowFactor = 1;
    state_.PlaySpeed = 1;
    view_.setStatus(QStringLiteral("STOP"));
    view_.setTimerActive(false);
    for (PC control : {PC::ModeList, PC::Play, PC::Slow, PC::Fast, PC::RecordTypeFilter, PC::DriveBox, PC::FolderList,
                       PC::FolderDriveBox}) {
        view_.setEnabled(control, true);
    }
    view_.setEnabled(PC::Pause, false);
    bar_.setPosition(0);
}

void Transport::pauseKeepingSpeeds() {
    view_.setStatus(QStringLiteral("PAUSE"));
    view_.setTimerActive(false);
    for (PC control : {PC::Play, PC::Pause, PC::Slow, PC::Fast}) view_.setEnabled(control, true);
}

// Without a recording the Play button stays disabled.
void Transport::playToPause() {
    if (playing()) {
        view_.setFace(PC::Play, SkinFace::Play);
        view_.setStatus(QStringLiteral("PAUSE"));
        view_.setTimerActive(false);
    }
    if (!view_.isEnabled(PC::Play) && site_.facts().rowCount > 0) pauseKeepingSpeeds();
}

void Transport::startPlayback() {
    const RecordingFacts facts = site_.facts();
    if (facts.rowCount <= 0) return;
    state_.PlayStartTick = clock_();
    state_.advanceCarry = 0;
    state_.playedMoment.reset();
    timeline_.reset();
    if (bar_.position() == bar_.maximum()) bar_.setPosition(0);
    view_.setStatus(QStringLiteral("PLAY"));
    const PlayedFamily& family = *facts.family;
    (this->*family.startTimer)(startInterval(facts.rate, family.startInterval, state_.PlaySpeed));
    view_.setTimerActive(true);
    enablePlayButtons();
    view_.setEnabled(PC::Fast, true);
    view_.setEnabled(PC::FolderList, false);
    view_.setEnabled(PC::FolderDriveBox, false);
}

void Transport::startTimedTimer(std::optional<int> interval) {
    setTimedInterval(interval.value_or(view_.timerInterval()));
}

void Transport::startStreamTimer(std::optional<int> interval) {
    if (interval) view_.setTimerInterval(*interval);
}

void Transport::applyWideInterval() { setTimedInterval(state_.PlaySpeed * 10); }

void Transport::setTimedInterval(int milliseconds) {
    view_.setTimerInterval(std::max(milliseconds, kDisplayFrameMs));
}

void Transport::rowSelected(bool withPause) {
    state_.PlaySpeed = 1;
    state_.SlowFactor = 1;
    if (withPause) state_.Paused = 0;
}

void Transport::applyFrameInterval() {
    const std::optional<int> interval = frameInterval(site_.facts().rate, state_.PlaySpeed);
    if (interval) setTimedInterval(*interval);
}

// The pause of the steps, the slow factor's return to 1 and the Space key:
// speeds, directions and Paused stay as they are.
void Transport::pauseControls(bool playHint) {
    view_.setFace(PC::Play, SkinFace::Play);
    if (playHint) view_.setHint(PC::Play, QStringLiteral("Play"));
    view_.setStatus(QStringLiteral("PAUSE"));
    view_.setTimerActive(false);
    enableSix();
}

void Transport::enableSix() {
    for (PC control : kSixAfterPause) view_.setEnabled(control, true);
}

// ---- Presets -------------------------------------------------------------------

void Transport::enablePlayButtons() {
    for (const FaceOf& entry : kPlayingFaces) view_.setFace(entry.control, entry.face);
    view_.setEnabled(PC::Play, true);
    for (PC control : kRecordButtons) {
        view_.setEnabled(control, true);
        if (control != PC::Stop) view_.setShown(control, true);
    }
}

void Transport::showStoppedState() {
    for (const FaceOf& entry : kStoppedFaces) view_.setFace(entry.control, entry.face);
    site_.clearTelemetry();
    view_.setTimerActive(false);
    view_.setEnabled(PC::ModeList, true);
    view_.setEnabled(PC::Play, true);
    for (PC control : kRecordButtons) {
        view_.setEnabled(control, true);
        view_.setShown(control, true);
    }
    view_.setEnabled(PC::FolderList, true);
    view_.setEnabled(PC::FolderDriveBox, true);
}

void Transport::showNoRecordState() {
    view_.setFace(PC::Play, SkinFace::PlayDisabled);
    view_.setFace(PC::Snapshot, SkinFace::SnapshotDisabled);
    view_.setTimerActive(false);
    view_.setEnabled(PC::ModeList, true);
    view_.setEnabled(PC::Play, false);
    view_.setEnabled(PC::Export, false);
    view_.setShown(PC::Export, false);
    for (PC control : kRecordButtons) {
        view_.setEnabled(control, false);
        view_.setShown(control, false);
    }
    view_.setEnabled(PC::FolderList, true);
    view_.setEnabled(PC::FolderDriveBox, true);
}

// ---- Speeds --------------------------------------------------------------------

void Transport::appendSpeed(const char* prefix, int32_t factor) {
    view_.setStatus(view_.status() + QLatin1String(prefix) + QString::number(factor) + QLatin1Char('x'));
}

void Transport::fastPressed() {
    view_.setFace(PC::Fast, SkinFace::FastPressed);
    state_.FastButtonDown = 1;
}

void Transport::slowPressed() {
    view_.setFace(PC::Slow, SkinFace::SlowPressed);
    state_.SlowButtonDown = 1;
}

// Playing, Fast doubles the speed forward (after 32x back to 1x) and brings
// backward play towards 1x; paused, it does the same with slow motion. The
// first press after Slow starts again from normal speed.
void Transport::fastReleased() {
    view_.setFace(PC::Fast, SkinFace::Fast);
    view_.setFace(PC::Play, SkinFace::Pause);
    if (state_.Paused == 0) {
        if (state_.SlowButtonDown == 1) {
            state_.PlaySpeed = 1;
            state_.SlowButtonDown = 0;
        }
        if (state_.PlaySpeed > 31) {
            state_.PlaySpeed = 1;
            startPlayback();
            appendSpeed("  ", state_.PlaySpeed);
        } else if (state_.PlayDirection < 0) {
            if (state_.PlaySpeed > 1) {
                state_.PlaySpeed /= 2;
                startPlayback();
                appendSpeed(" - ", state_.PlaySpeed);
            } else {
                startPlayback();
                state_.PlayDirection = 1;
                appendSpeed("  ", state_.PlaySpeed);
            }
        } else {
            state_.PlaySpeed *= 2;
            state_.PlayDirection = 1;
            startPlayback();
            appendSpeed("  ", state_.PlaySpeed);
        }
    } else if (state_.Paused == 1) {
        if (state_.SlowButtonDown == 1) {
            state_.SlowFactor = 1;
            state_.SlowButtonDown = 0;
        }
        if (state_.SlowFactor > 31) {
            state_.SlowFactor = 2;
            startPlayback();
            appendSpeed("  1/", state_.SlowFactor);
        } else if (state_.SlowDirection < 0) {
            if (state_.SlowFactor > 1) {
                state_.SlowFactor /= 2;
                state_.SlowDirection = -1;
                startPlayback();
                appendSpeed(" - 1/", state_.SlowFactor);
                if (state_.SlowFactor == 1) pauseControls(true);
            } else {
                state_.SlowFactor = 2;
                state_.SlowDirection = 1;
                startPlayback();
                appendSpeed("  1/", state_.SlowFactor);
            }
        } else {
            state_.SlowFactor *= 2;
            state_.SlowDirection = 1;
            startPlayback();
            appendSpeed("  1/", state_.SlowFactor);
        }
    }
}

// The mirror image of Fast, towards backward play.
void Transport::slowReleased() {
    view_.setFace(PC::Slow, SkinFace::Slow);
    view_.setFace(PC::Play, SkinFace::Pause);
    if (state_.Paused == 0) {
        if (state_.FastButtonDown == 1) {
            state_.PlaySpeed = 1;
            state_.FastButtonDown = 0;
        }
        if (state_.PlaySpeed > 31) {
            state_.PlaySpeed = 1;
            startPlayback();
            appendSpeed(" - ", state_.PlaySpeed);
        } else if (state_.PlayDirection > 0) {
            if (state_.PlaySpeed > 1) {
                state_.PlaySpeed /= 2;
                startPlayback();
                appendSpeed("  ", state_.PlaySpeed);
            } else {
                startPlayback();
                state_.PlayDirection = -1;
                appendSpeed(" - ", state_.PlaySpeed);
            }
        } else {
            state_.PlaySpeed *= 2;
            state_.PlayDirection = -1;
            startPlayback();
            appendSpeed(" - ", state_.PlaySpeed);
        }
    } else if (state_.Paused == 1) {
        if (state_.FastButtonDown == 1) {
            state_.SlowFactor = 1;
            state_.FastButtonDown = 0;
        }
        if (state_.SlowFactor > 31) {
            state_.SlowFactor = 2;
            startPlayback();
            appendSpeed(" - 1/", state_.SlowFactor);
        } else if (state_.SlowDirection > 0) {
            if (state_.SlowFactor > 1) {
                state_.SlowFactor /= 2;
                state_.SlowDirection = 1;
                startPlayback();
                appendSpeed("  1/", state_.SlowFactor);
                if (state_.SlowFactor == 1) pauseControls(true);
            } else {
                state_.SlowFactor = 2;
                state_.SlowDirection = -1;
                startPlayback();
                appendSpeed(" - 1/", state_.SlowFactor);
            }
        } else {
            state_.SlowFactor *= 2;
            state_.SlowDirection = -1;
            startPlayback();
            appendSpeed(" - 1/", state_.SlowFactor);
        }
    }
}

// ---- Single steps --------------------------------------------------------------

void Transport::wantFrame(int32_t frame, const RecordingFacts& facts) {
    if (frame != facts.Mpeg4WantedFrame) emit mpeg4FrameWanted(frame);
}

void Transport::stepBackPressed() {
    view_.setFace(PC::StepBack, SkinFace::StepBackPressed);
    step(false);
}

void Transport::stepBackClicked() { view_.setFace(PC::StepBack, SkinFace::StepBackSelected); }

void Transport::stepBackReleased() {
    view_.setFace(PC::StepBack, SkinFace::StepBack);
    view_.setFace(PC::Play, SkinFace::Play);
    pauseControls(true);
}

void Transport::stepForwardPressed() { view_.setFace(PC::StepForward, SkinFace::StepForwardPressed); }

void Transport::stepForwardReleased() {
    view_.setFace(PC::StepForward, SkinFace::StepForward);
    view_.setFace(PC::Play, SkinFace::Play);
    pauseControls(true);
    step(true);
}

// A step shows the picture next to the one on show, wherever the positions
// of the two lie: which picture a position shows is the fetch's own answer.
void Transport::step(bool forward) {
    const RecordingFacts facts = site_.facts();
    (this->*facts.family->step)(forward, facts);
}

void Transport::stepStreamHeader(bool forward, const RecordingFacts&) { site_.showNeighbourStreamHeader(forward); }

void Transport::stepPicture(bool forward, const RecordingFacts&) {
    const PictureAt pictureAt = site_.pictureMap();
    bar_.setPosition(pictureStep(neighboursOf(bar_.position(), bar_.minimum(), bar_.maximum(), pictureAt), forward));
}

void Transport::stepPictureOrFrame(bool forward, const RecordingFacts& facts) {
    if (facts.rate.RecordFormat != records::kMpeg4RecordFormat) {
        stepPicture(forward, facts);
        return;
    }
    const PictureAt pictureAt = site_.pictureMap();
    const PictureNeighbours around = neighboursOf(bar_.position(), bar_.minimum(), bar_.maximum(), pictureAt);
    const FrameStepInput in{.group = around, .frameCount = facts.mpeg4FrameCount, .frame = facts.Mpeg4WantedFrame};
    const FrameStep next = forward ? frameStepForward(in) : frameStepBackward(in);
    if (!next.groupsLastFrame) {
        showFrame(next.position, next.frame, facts);
        return;
    }
    // The fetch at the group's first position reads the group; its frame
    // count then names its last frame.
    bar_.setPosition(next.position);
    const RecordingFacts entered = site_.facts();
    const PictureNeighbours group = neighboursOf(bar_.position(), bar_.minimum(), bar_.maximum(), pictureAt);
    const int32_t last = int32_t(std::clamp<uint32_t>(entered.mpeg4FrameCount, 1, INT32_MAX));
    showFrame(framePosition(group, last, entered.mpeg4FrameCount), last, entered);
}

// The fetch that the move runs decodes the frame; another frame at the
// position on show is drawn again.
void Transport::showFrame(int32_t position, int32_t frame, const RecordingFacts& facts) {
    if (position != bar_.position()) {
        wantFrame(frame, facts);
        bar_.setPosition(position);
    } else if (frame != facts.Mpeg4WantedFrame) {
        wantFrame(frame, facts);
        site_.redrawPicture();
    }
}

void Transport::timeSearchPressed() { view_.setFace(PC::TimeSearch, SkinFace::TimeSearchPressed); }
void Transport::timeSearchReleased() { view_.setFace(PC::TimeSearch, SkinFace::TimeSearch); }

// ---- Moving between recordings --------------------------------------------------

void Transport::nextPressed() { view_.setFace(PC::Next, SkinFace::NextPressed); }
void Transport::previousPressed() { view_.setFace(PC::Previous, SkinFace::PreviousPressed); }

// At the last row Next stays on it, and still stops and shows its start.
void Transport::nextReleased() {
    site_.rowClick();
    const RecordingFacts facts = site_.facts();
    moveToRow(facts.CurEntry <= facts.rowCount - 2 ? facts.CurEntry + 1 : facts.CurEntry);
}

void Transport::previousReleased() {
    site_.rowClick();
    const RecordingFacts facts = site_.facts();
    moveToRow(facts.CurEntry > 0 ? facts.CurEntry - 1 : facts.CurEntry);
}

// The closing row click reads the row and shows its first picture, so
// nothing is drawn before it.
void Transport::moveToRow(int32_t row) {
    site_.selectRow(row);
    view_.setFace(PC::Stop, SkinFace::StopSelected);
    view_.setFace(PC::Play, SkinFace::Play);
    stopSettings();
    site_.rowClick();
}

bool Transport::listKey(int key, bool repeat) {
    if (repeat && togglesState(key)) return true;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const RecordingFacts facts = site_.facts();
            int32_t row = facts.CurEntry;
            if (key == Qt::Key_Up && row > 0) --row;
            if (key == Qt::Key_Down && row < facts.rowCount - 1) ++row;
            site_.selectRow(row);
            site_.rowClick();
            return true;
        }
        case Qt::Key_Space:
            if (playing()) {
                pauseControls(false);
            } else if (site_.facts().rowCount > 0) {
                view_.setFace(PC::Play, SkinFace::Pause);
                state_.PlaySpeed = 1;
                state_.SlowFactor = 1;
                startPlayback();
            }
            return true;
        case Qt::Key_Right:
            moveBy(kKeyStep);
            return true;
        case Qt::Key_Left:
            moveBy(-kKeyStep);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            site_.toggleWindowState();
            return true;
        default:
            return false;
    }
}

void Transport::moveBy(int32_t delta) {
    const int64_t target = int64_t(bar_.position()) + delta;
    bar_.setPosition(int32_t(std::clamp<int64_t>(target, bar_.minimum(), bar_.maximum())));
}

void Transport::rowDoubleClicked() {
    const RecordingFacts facts = site_.facts();
    if (facts.fileMode && !facts.folderHoldsFiles) return;
    site_.rowClick();
    playFromPosition();
}

void Transport::playFromPosition() {
    view_.setFace(PC::Play, SkinFace::Pause);
    state_.PlaySpeed = 1;
    state_.SlowFactor = 1;
    startPlayback();
}

void Transport::showPlayingControls() {
    view_.setEnabled(PC::Play, false);
    view_.setEnabled(PC::Stop, true);
    view_.setEnabled(PC::Pause, true);
}

// ---- The tick ------------------------------------------------------------------

void Transport::tick() {
    const RecordingFacts facts = site_.facts();
    try {
        playTick(facts);
    } catch (...) {
        // The error is reported once; a timer left running would raise it
        // again at every tick. Play goes on from here.
        if (playing()) pauseControls(true);
        throw;
    }
}

// Slow motion backward plays forward speeds in the slow direction: the
// direction played is the product of the two.
int32_t Transport::playedDirection() const { return state_.PlayDirection * state_.SlowDirection; }

void Transport::playTick(const RecordingFacts& facts) {
    const uint32_t now = clock_();
    if (state_.InTick == 1) return;
    (this->*facts.family->paceTick)();
    // InTick is cleared however the tick ends, an error included, so that the next tick runs.
    const QScopedValueRollback<uint8_t> guard(state_.InTick, 1);
    if (now < state_.PlayStartTick) {
        // After a wrap of the clock the next tick measures from here.
        if (state_.PlayStartTick - now >= kClockHalfRange) state_.PlayStartTick = now;
        return;
    }
    if (facts.widePictureGap) state_.LastPictureGap = *facts.widePictureGap;
    (this->*facts.family->advance)(facts, now);
}

void Transport::keepTickInterval() {}

// The stream's timer ticks twice a picture time of the speed, slowed by the slow factor.
void Transport::followSpeedInterval() { view_.setTimerInterval(state_.SlowFactor * 500 / (state_.PlaySpeed * 2)); }

void Transport::advancePicturesOrFrames(const RecordingFacts& facts, uint32_t now) {
    if (facts.rate.RecordFormat == records::kMpeg4RecordFormat) {
        mpeg4Tick(facts, now);
    } else {
        recordedTick(facts, now);
    }
}

// MPEG-4 recordings play frame by frame at their groups' own rate, each
// frame of the speed's step or due by the clock carrying the wanted frame on
// through the group on show; a group's positions are shared out among its
// frames as the single steps share them. Past a group's last frame the next
// group begins at its first position; past the last group's last frame the
// entry ends, at the moment that frame's period ran out. Backward play stops
// before the first group's first frame.
void Transport::mpeg4Tick(const RecordingFacts& facts, uint32_t now) {
    const Mpeg4Clock clock =
        mpeg4Clock(now, state_.PlayStartTick, facts.mpeg4FramesPerSecond, state_.SlowFactor);
    if (clock.framesDue == 0) return;
    state_.PlayStartTick = clock.nextStartTick;
    const int64_t frames = mpeg4FramesToMove(playedDirection() * state_.PlaySpeed, clock.framesDue);
    const PictureAt pictureAt = site_.pictureMap();
    RecordingFacts on = facts;
    int64_t frame = int64_t(on.Mpeg4WantedFrame) + frames;
    for (size_t entered = 0; entered < kMostGroupsATick; ++entered) {
        const PictureNeighbours group = neighboursOf(bar_.position(), bar_.minimum(), bar_.maximum(), pictureAt);
        const int64_t count = std::max<int64_t>(on.mpeg4FrameCount, 1);
        if (frame >= 1 && frame <= count) {
            showFrame(framePosition(group, int32_t(frame), on.mpeg4FrameCount), int32_t(frame), on);
            return;
        }
        if (frame < 1) {
            if (!group.previous) {
                endOfPlayback();
                return;
            }
            bar_.setPosition(*group.previous);
            on = site_.facts();
            frame += std::max<int64_t>(on.mpeg4FrameCount, 1);
            continue;
        }
        if (!group.next) {
            // Frames beyond the last one's end, at the frames a period this tick moved by.
            const int64_t perPeriod = std::max<int64_t>(frames / std::max<int64_t>(clock.framesDue, 1), 1);
            const int64_t late = std::min<int64_t>((frame - count - 1) / perPeriod, clock.framesDue);
            leaveEntry(facts, true, clock.nextStartTick - uint32_t(late) * clock.periodMs);
            return;
        }
        frame -= count;
        // The fetch at the group's first position reads the group and shows its first frame.
        bar_.setPosition(*group.next);
        on = site_.facts();
    }
}

// Each picture is shown at its own recorded moment (at other speeds in
// proportion): the tick plays the time up to its mark on the recording's
// clock, from the moment of the picture it finds on show where none has been
// played yet or the bar was moved meanwhile, and moves the bar to the
// pictures that came due. The entry ends when its last picture's interval
// has run out (backward, when the time falls before its first picture). A
// recording whose pictures tell no moment plays by its duration over the
// bar.
void Transport::recordedTick(const RecordingFacts& facts, uint32_t now) {
    PictureTimeline& timeline = timelineOf(facts);
    const int32_t position = bar_.position();
    const std::optional<DuePicture> shown = timeline.at(position);
    if (!shown) {
        timedTick(facts, now);
        return;
    }
    const int32_t direction = playedDirection();
    if (!state_.playedMoment || state_.playedPosition != position) {
        state_.playedMoment = direction > 0 ? shown->dueMs : timeline.endOf(*shown);
    }
    const uint32_t from = state_.PlayStartTick;
    const TickMark mark = tickMark(now, from, state_.PlaySpeed, state_.SlowFactor, slowNtscPictures(facts));
    state_.PlayStartTick = mark.mark;
    const double fromMs = *state_.playedMoment;
    const double toMs = fromMs + direction * mark.playedMs;
    const DueMove move = playThrough(timeline, *shown, toMs, direction, kMostPicturesLookedAt);
    state_.playedMoment = toMs;
    showDue(move.shown, *facts.family);
    state_.playedPosition = bar_.position();
    if (!move.endedAtMs) return;
    if (direction < 0) {
        endOfPlayback();
        return;
    }
    const double share = mark.playedMs > 0 ? std::clamp((*move.endedAtMs - fromMs) / mark.playedMs, 0.0, 1.0) : 0.0;
    leaveEntry(facts, false, from + uint32_t(std::llround(share * double(mark.mark - from))));
}

// NTSC pictures of rate table 0, on wide blocks whose pictures lie 1 to 999 ms apart.
bool Transport::slowNtscPictures(const RecordingFacts& facts) const {
    return facts.rate.VideoStandard == 1 && facts.rate.PictureRateTable == 0 && state_.LastPictureGap >= 1 &&
           state_.LastPictureGap <= 999;
}

PictureTimeline& Transport::timelineOf(const RecordingFacts& facts) {
    const TimelineEntry entry{.fileMode = facts.fileMode,
                              .row = facts.CurEntry,
                              .minimum = bar_.minimum(),
                              .maximum = bar_.maximum()};
    if (!timeline_ || !(timelineEntry_ == entry)) {
        timeline_.emplace(site_.recordedPictures(), TimelineBounds{.minimum = entry.minimum,
                                                                   .maximum = entry.maximum,
                                                                   .intervalMs = frameInterval(facts.rate, 1),
                                                                   .spanMs = facts.EntryDuration});
        timelineEntry_ = entry;
        state_.playedMoment.reset();
    }
    return *timeline_;
}

void Transport::showDue(const std::vector<DuePicture>& due, const PlayedFamily& family) {
    const size_t shown = std::min(due.size(), std::max<size_t>(family.picturesATick, 1));
    for (size_t k = due.size() - shown; k < due.size(); ++k) bar_.setPosition(due[k].first);
}

// 5802 streams move by the time played against the entry's duration over the
// bar's range, so every speed keeps its ratio to the recording's time however
// densely the recorder wrote stream headers; so do recordings whose pictures
// tell no moment. The position at either end is shown for its share of the
// time as every other: the entry ends when the time played passes it. A stop
// ends the tick: the row it shows again stays at its start.
void Transport::timedTick(const RecordingFacts& facts, uint32_t now) {
    if (facts.EntryDuration == 0) {
        endOfPlayback();
        return;
    }
    const int32_t direction = playedDirection();
    const TimedTickMove move =
        timedTickMove({.now = now,
                       .playStartTick = state_.PlayStartTick,
                       .playSpeed = state_.PlaySpeed,
                       .slowFactor = state_.SlowFactor,
                       .slowNtscPictures = slowNtscPictures(facts),
                       .positionRange = bar_.maximum() - bar_.minimum(),
                       .entryDurationMs = facts.EntryDuration,
                       .carry = state_.advanceCarry,
                       .positionsToEnd = direction > 0 ? bar_.maximum() - bar_.position() + 1
                                                       : bar_.position() - bar_.minimum() + 1});
    state_.advanceCarry = move.carry;
    state_.PlayStartTick = move.nextStartTick;
    if (!move.endTick) {
        moveBy(direction * move.positions);
        return;
    }
    if (direction < 0) {
        endOfPlayback();
        return;
    }
    leaveEntry(facts, false, move.endTick);
}

// Playback goes on with the next row at normal speed, or stops after the
// last row. The next row's time runs from the moment the entry's ran out,
// when that is known, so its first position keeps its own share however
// long showing it took.
void Transport::leaveEntry(const RecordingFacts& facts, bool normalSpeedFirst, std::optional<uint32_t> endTick) {
    if (facts.CurEntry + 1 > facts.rowCount - 1) {
        site_.endContinuousPlay();
        endOfPlayback();
        return;
    }
    if (normalSpeedFirst) state_.PlaySpeed = 1;
    site_.continueAt(facts.CurEntry + 1);
    rowDoubleClicked();
    if (endTick && playing()) {
        state_.PlayStartTick = *endTick;
        state_.advanceCarry = 0;
    }
}

}  // namespace shell
