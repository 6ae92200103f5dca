// The transport as the operator drives it: sequences of button presses from
// a given state, the presets, Stop and the moves between recordings, the
// list keys; all on plain fakes of the controls, the position bar and the
// viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/playback/FakeTransport.h"

namespace {

using playbacktest::Rig;
using shell::PlayControl;
using shell::SkinFace;

// One letter per operator action: P Play, F Fast, S Slow, T Stop, Z a
// pause for work on the picture (PlayToPause).
void press(Rig& rig, char action) {
    // Each letter calls the pressed handler and then the released handler, so anything the
    // transport does on release is exercised too; 'Z' is the one action that is a single call.
    shell::Transport& t = *rig.transport;
    switch (action) {
    case 'P':
        t.playPressed();
        t.playReleased();
        break;
    case 'F':
        t.fastPressed();
        t.fastReleased();
        break;
    case 'S':
        t.slowPressed();
        t.slowReleased();
        break;
    case 'T':
        t.stopPressed();
        t.stopReleased();
        break;
    case 'Z':
        t.playToPause();
        break;
    default:
        // FAIL() is fatal but returns only from press, so the remaining letters of the sequence
        // are still pressed after an unknown one.
        FAIL() << "unknown action " << action;
    }
}

// One table row: a starting state, the letters to press, and the expected outcome. Each
// expectation field left at its default (None, nullptr, empty optional) is not checked at all.
struct SequenceCase {
    const char* name;
    // Copied whole into rig.state before the first press, so a case can start mid-play, for
    // example backward at 32x.
    MarletPlayback start{};
    // Sets the viewer's timer before any press; the tests treat a running timer as "playing".
    bool startPlaying = false;
    bool playEnabled = true;
    // The cases treat 299 as the last position of the default bar, for example "Play at the end of
    // a recording".
    int32_t startPosition = 0;
    const char* actions = "";
    const char* status = "";
    int32_t speed = 1;
    int32_t slowFactor = 1;
    int32_t direction = 1;
    bool playing = false;
    uint8_t paused = 0;
    // SkinFace::None means the Play face is not compared.
    SkinFace playFace = SkinFace::None;
    const char* playHint = nullptr;
    std::optional<bool> snapshotEnabled{};
    std::optional<int32_t> position{};
};

// The speeds double per press and wrap. From normal play, "PFFF" goes 1 to 2, 4 and 8, and the
// sixth Fast after 32x gives 1x again. Paused, Fast halves instead: 1/2 up to 1/32, then back to
// 1/2. The expected status text puts two spaces before a forward speed and " - " before a backward
// one.
const SequenceCase kSequences[] = {
    {.name = "Play starts at normal speed with the snapshot button disabled",
     .actions = "P", .status = "PLAY", .playing = true, .playFace = SkinFace::Pause, .playHint = "Pause",
     .snapshotEnabled = false},
    {.name = "Play again pauses with speeds at 1 and the snapshot button enabled",
     .actions = "PP", .status = "PAUSE", .paused = 1, .playFace = SkinFace::Play, .playHint = "Play",
     .snapshotEnabled = true},
    {.name = "a third Play resumes at normal speed", .actions = "PPP", .status = "PLAY", .playing = true},
    {.name = "Play at the end of a recording starts again from the first picture",
     .startPosition = 299, .actions = "P", .status = "PLAY", .playing = true, .position = 0},
    {.name = "Fast three times from normal play gives 8x forward",
     .actions = "PFFF", .status = "PLAY  8x", .speed = 8, .playing = true},
    {.name = "after 32x the next Fast gives 1x",
     .actions = "PFFFFFF", .status = "PLAY  1x", .speed = 1, .playing = true},
    {.name = "backward at 32x, Fast gives 1x still backward under the forward prefix",
     .start = {.PlaySpeed = 32, .PlayDirection = -1}, .startPlaying = true, .actions = "F",
     .status = "PLAY  1x", .speed = 1, .direction = -1, .playing = true},
    {.name = "after Fast presses the first Slow gives backward 1x",
     .actions = "PFFS", .status = "PLAY - 1x", .speed = 1, .direction = -1, .playing = true},
    {.name = "after Fast presses the second Slow gives backward 2x",
     .actions = "PFFSS", .status = "PLAY - 2x", .speed = 2, .direction = -1, .playing = true},
    {.name = "paused by Play, Fast gives slow forward 1/2",
     .actions = "PPF", .status = "PLAY  1/2x", .slowFactor = 2, .playing = true, .paused = 1},
    {.name = "paused, after 1/32 the next Fast gives 1/2 again",
     .actions = "PPFFFFFF", .status = "PLAY  1/2x", .slowFactor = 2, .playing = true, .paused = 1},
    {.name = "paused, Slow gives slow backward 1/2",
     .actions = "PPS", .status = "PLAY - 1/2x", .slowFactor = 2, .playing = true, .paused = 1},
    {.name = "slow backward coming down to 1/1 under Fast pauses again",
     .start = {.SlowFactor = 4, .SlowDirection = -1, .Paused = 1}, .actions = "FF",
     .status = "PAUSE", .slowFactor = 1, .paused = 1, .playFace = SkinFace::Play},
    {.name = "a speed button started playback, so the next Play leaves the snapshot button disabled",
     .actions = "PPFP", .status = "PAUSE", .paused = 1, .snapshotEnabled = false},
    {.name = "PlayToPause while stopped changes nothing",
     .actions = "Z", .status = "STOP"},
    {.name = "PlayToPause with the Play button disabled pauses",
     .playEnabled = false, .actions = "Z", .status = "PAUSE"},
    {.name = "after PlayToPause the Play face shows with the hint Pause",
     .actions = "PZ", .status = "PAUSE", .playFace = SkinFace::Play, .playHint = "Pause"},
    {.name = "after PlayToPause the next Play resumes", .actions = "PZP", .status = "PLAY", .playing = true},
    {.name = "Stop ends fast play at normal speed, the direction as it was",
     .actions = "PSSST", .status = "STOP", .direction = -1, .playFace = SkinFace::Play, .playHint = "Play",
     .position = 0},
};

// Each case gets a fresh Rig, so no state carries from one row to the next. The setup is done in
// full before the first letter is pressed.
TEST(TransportTest, OperatorSequences) {
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.state = c.start;
        rig.view.timerOn = c.startPlaying;
        // Only the PlayToPause cases turn this off; every other row leaves Play enabled.
        rig.view.enabled[PlayControl::Play] = c.playEnabled;
        rig.bar.value = c.startPosition;
        for (const char* a = c.actions; *a; ++a) press(rig, *a);
        // statusText is a QString, so it is converted before comparing it with the row's char
        // string.
        EXPECT_EQ(rig.view.statusText.toStdString(), c.status);
        EXPECT_EQ(rig.state.PlaySpeed, c.speed);
        EXPECT_EQ(rig.state.SlowFactor, c.slowFactor);
        EXPECT_EQ(rig.state.PlayDirection, c.direction);
        EXPECT_EQ(rig.view.timerOn, c.playing);
        EXPECT_EQ(rig.state.Paused, c.paused);
        // The optional expectations are compared only when the row sets them.
        if (c.playFace != SkinFace::None) {
            EXPECT_EQ(rig.view.face(PlayControl::Play), c.playFace);
        }
        if (c.playHint) {
            EXPECT_EQ(rig.view.hints[PlayControl::Play].toStdString(), c.playHint);
        }
        if (c.snapshotEnabled) {
            EXPECT_EQ(rig.view.isEnabled(PlayControl::Snapshot), *c.snapshotEnabled);
        }
        if (c.position) {
            EXPECT_EQ(rig.bar.value, *c.position);
        }
    }
}

// Play turns the speed-button hints into the fast ones and pausing turns them back into the slow
// ones. The sound starts once on the first Play and is not started again by the pause. The folder
// list is disabled while playing.
TEST(TransportTest, PlayAndPauseSwitchTheSpeedButtonHintsAndStartTheBlocksSound) {
    Rig rig;
    press(rig, 'P');
    EXPECT_EQ(rig.view.hints[PlayControl::Slow], QStringLiteral("Fast backward"));
    EXPECT_EQ(rig.view.hints[PlayControl::Fast], QStringLiteral("Fast forward"));
    EXPECT_EQ(rig.site.soundStarts, 1);
    EXPECT_FALSE(rig.view.isEnabled(PlayControl::FolderList));
    press(rig, 'P');
    EXPECT_EQ(rig.view.hints[PlayControl::Slow], QStringLiteral("Slow backward"));
    EXPECT_EQ(rig.view.hints[PlayControl::Fast], QStringLiteral("Slow forward"));
    EXPECT_EQ(rig.site.soundStarts, 1);
}

// With no rows and the no-record preset, each way of starting playback is tried: Play release,
// startPlayback, PlayToPause and Space. None of them may start the timer or the sound.
TEST(TransportTest, WithoutARecordingNothingPlays) {
    Rig rig;
    rig.site.recording.rowCount = 0;
    rig.transport->showNoRecordState();
    rig.transport->playReleased();
    rig.transport->startPlayback();
    press(rig, 'Z');
    rig.transport->listKey(Qt::Key_Space);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("STOP"));
    EXPECT_FALSE(rig.view.isEnabled(PlayControl::Play));
    EXPECT_EQ(rig.view.face(PlayControl::Play), SkinFace::PlayDisabled);
    EXPECT_EQ(rig.site.soundStarts, 0);
}

// The no-record preset both disables and hides these controls. Play is never written into shown,
// which is why its count is 0.
TEST(TransportTest, PresetsSetTheirFacesAndControls) {
    Rig rig;
    rig.transport->showNoRecordState();
    for (PlayControl c : {PlayControl::Stop, PlayControl::Slow, PlayControl::Fast, PlayControl::StepBack,
                          PlayControl::StepForward, PlayControl::Snapshot, PlayControl::Export, PlayControl::Next,
                          PlayControl::Previous}) {
        EXPECT_FALSE(rig.view.isEnabled(c));
        EXPECT_FALSE(rig.view.shown[c]);
    }
    EXPECT_EQ(rig.view.face(PlayControl::Snapshot), SkinFace::SnapshotDisabled);
    EXPECT_EQ(rig.view.shown.count(PlayControl::Play), 0u);

    // The timer is switched on first so that the check can see the stopped preset turn it off.
    rig.view.timerOn = true;
    rig.transport->showStoppedState();
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.site.telemetryClears, 1);
    for (PlayControl c : {PlayControl::Play, PlayControl::Stop, PlayControl::Next, PlayControl::ModeList,
                          PlayControl::FolderList, PlayControl::FolderDriveBox}) {
        EXPECT_TRUE(rig.view.isEnabled(c));
    }
    EXPECT_TRUE(rig.view.shown[PlayControl::Stop]);
    EXPECT_EQ(rig.view.face(PlayControl::Play), SkinFace::Play);
    EXPECT_EQ(rig.view.face(PlayControl::Snapshot), SkinFace::Snapshot);
    EXPECT_FALSE(rig.view.isEnabled(PlayControl::Export));  // the row selection decides on export
}

// A 5802 disk family with a bar starting at 1 makes Stop return the position to the bar's low end,
// not to 0.
TEST(TransportTest, StopOnA5802DiskLeavesThePositionAtOne) {
    Rig rig;
    rig.site.recording.family = &shell::PlayedFamilies::k5802Disk;
    rig.bar.low = 1;
    rig.bar.value = 40;
    press(rig, 'P');
    press(rig, 'T');
    EXPECT_EQ(rig.bar.value, 1);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("STOP"));
    EXPECT_EQ(rig.site.soundStops, 1);
    EXPECT_EQ(rig.site.redraws, 0);  // the move to the start fetches the picture
}

// The bar is already at its start, so no move happens and Stop must redraw the picture once by
// itself.
TEST(TransportTest, StopAtTheStartDrawsTheFirstPictureItself) {
    Rig rig;
    press(rig, 'T');
    EXPECT_EQ(rig.site.redraws, 1);
    EXPECT_TRUE(rig.bar.moves.empty());
}

// With MuxType 5 on a long bar, Stop moves to 0, then through 1 to 20, then to 0 again, which is
// 22 recorded moves.
TEST(TransportTest, StopOnAMultiplexedRecordingWalksPositionsOneToTwentyAndBack) {
    Rig rig;
    rig.site.recording.MuxType = 5;
    rig.bar.high = 899;
    rig.bar.value = 300;
    press(rig, 'T');
    std::vector<int32_t> expected = {0};
    for (int32_t p = 1; p <= 20; ++p) expected.push_back(p);
    expected.push_back(0);
    EXPECT_EQ(rig.bar.moves, expected);

    // On a bar reaching only 22, the walk is left out and only the move to 0 is made.
    Rig shortEntry;
    shortEntry.site.recording.MuxType = 5;
    shortEntry.bar.high = 22;
    shortEntry.bar.value = 7;
    press(shortEntry, 'T');
    EXPECT_EQ(shortEntry.bar.moves, std::vector<int32_t>{0});
}

struct MoveCase {
    const char* name;
    int32_t entry = 0;
    bool next = true;
    int32_t row = 0;
};

// The fake recording has three rows, 0 to 2, so Next and Previous are clamped at both ends.
const MoveCase kMoves[] = {
    {.name = "Next goes to the following row", .entry = 0, .next = true, .row = 1},
    {.name = "Next on the last row stays there", .entry = 2, .next = true, .row = 2},
    {.name = "Previous goes to the row before", .entry = 2, .next = false, .row = 1},
    {.name = "Previous on the first row stays there", .entry = 0, .next = false, .row = 0},
};

// Playing at 2x with the bar at 150 gives the move something to undo: it must stop, reset the
// speed to 1 and put the bar back to 0. One move is expected to count two row clicks.
TEST(TransportTest, NextAndPreviousStopAndShowTheRow) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.site.recording.CurEntry = c.entry;
        press(rig, 'P');
        press(rig, 'F');
        rig.bar.value = 150;
        if (c.next) {
            rig.transport->nextPressed();
            // This is checked between press and release because the pressed face is meant to show
            // only while the button is held.
            EXPECT_EQ(rig.view.face(PlayControl::Next), SkinFace::NextPressed);
            rig.transport->nextReleased();
        } else {
            rig.transport->previousPressed();
            rig.transport->previousReleased();
        }
        EXPECT_EQ(rig.site.recording.CurEntry, c.row);
        EXPECT_EQ(rig.site.rowClicks, 2);
        EXPECT_FALSE(rig.view.timerOn);
        EXPECT_EQ(rig.view.statusText, QStringLiteral("STOP"));
        EXPECT_EQ(rig.state.PlaySpeed, 1);
        EXPECT_EQ(rig.bar.value, 0);
        EXPECT_EQ(rig.view.face(PlayControl::Stop), SkinFace::StopSelected);
        EXPECT_FALSE(rig.view.isEnabled(PlayControl::Pause));
    }
}

// Play then Slow moves the transport off normal forward play, so the reset to direction 1 and
// speed 1 at the end of playback can be seen.
TEST(TransportTest, TheEndOfPlaybackResetsDirectionsAndShowsTheRowAgain) {
    Rig rig;
    press(rig, 'P');
    press(rig, 'S');
    rig.bar.value = 120;
    rig.transport->endOfPlayback();
    EXPECT_EQ(rig.state.PlayDirection, 1);
    EXPECT_EQ(rig.state.PlaySpeed, 1);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_EQ(rig.site.rowClicks, 1);
    EXPECT_EQ(rig.view.hints[PlayControl::Play], QStringLiteral("Play"));
}

// Both positions default to 50, so a key that does not move the bar is expected to leave it at 50.
struct KeyCase {
    const char* name;
    int key = 0;
    int32_t entry = 0;
    int32_t position = 50;
    bool startPlaying = false;
    std::optional<int32_t> selected{};
    int32_t positionAfter = 50;
    bool playingAfter = false;
    int windowToggles = 0;
};

// Right adds ten, so 50 becomes 60. Right at 299 and Left at 3 are both clamped to the ends of the
// bar. Up and Down always click a row, even on the edge rows, and reset the position to 0.
const KeyCase kKeys[] = {
    {.name = "Down selects the next row", .key = Qt::Key_Down, .entry = 0, .selected = 1, .positionAfter = 0},
    {.name = "Down on the last row only clicks it again", .key = Qt::Key_Down, .entry = 2, .selected = 2, .positionAfter = 0},
    {.name = "Up selects the row before", .key = Qt::Key_Up, .entry = 2, .selected = 1, .positionAfter = 0},
    {.name = "Up on the first row only clicks it again", .key = Qt::Key_Up, .entry = 0, .selected = 0, .positionAfter = 0},
    {.name = "Right moves ten positions on", .key = Qt::Key_Right, .positionAfter = 60},
    {.name = "Right at the end stays there", .key = Qt::Key_Right, .position = 299, .positionAfter = 299},
    {.name = "Left at position 3 goes to the minimum", .key = Qt::Key_Left, .position = 3, .positionAfter = 0},
    {.name = "Space starts playback", .key = Qt::Key_Space, .playingAfter = true},
    {.name = "Space pauses playback", .key = Qt::Key_Space, .startPlaying = true, .playingAfter = false},
    {.name = "Enter toggles the window", .key = Qt::Key_Return, .windowToggles = 1},
};

// Every key in the table must be reported as handled.
TEST(TransportTest, ListKeys) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.site.recording.CurEntry = c.entry;
        rig.bar.value = c.position;
        rig.view.timerOn = c.startPlaying;
        EXPECT_TRUE(rig.transport->listKey(c.key));
        if (c.selected) {
            // ASSERT_EQ returns from the whole test, so a failure here skips the remaining key
            // cases.
            ASSERT_EQ(rig.site.selectedRows.size(), 1u);
            EXPECT_EQ(rig.site.selectedRows[0], *c.selected);
            EXPECT_EQ(rig.site.rowClicks, 1);
        }
        EXPECT_EQ(rig.bar.value, c.positionAfter);
        EXPECT_EQ(rig.view.timerOn, c.playingAfter);
        EXPECT_EQ(rig.site.windowToggles, c.windowToggles);
    }
    // A fresh rig is used for the unhandled key, which must return false.
    Rig rig;
    EXPECT_FALSE(rig.transport->listKey(Qt::Key_A));
}

// Space only toggles playback. After Play and Play leave Paused at 1, Space resumes with the
// status PLAY but leaves Paused and the Play hint as they were. A second Space shows PAUSE again.
TEST(TransportTest, SpaceLeavesHintsAndPausedAlone) {
    Rig rig;
    press(rig, 'P');
    press(rig, 'P');
    ASSERT_EQ(rig.state.Paused, 1);
    rig.transport->listKey(Qt::Key_Space);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("PLAY"));
    EXPECT_EQ(rig.state.Paused, 1);
    EXPECT_EQ(rig.view.hints[PlayControl::Play], QStringLiteral("Play"));
    rig.transport->listKey(Qt::Key_Space);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("PAUSE"));
    EXPECT_EQ(rig.view.face(PlayControl::Play), SkinFace::Play);
}

// Speed 8 and position 90 are set beforehand so the check can see the double click reset both.
// Playback starts on row 2, with the Pause face on the Play button.
TEST(TransportTest, DoubleClickPlaysTheRowFromItsStartAtNormalSpeed) {
    Rig rig;
    rig.state.PlaySpeed = 8;
    rig.site.selectedRows.push_back(2);
    rig.bar.value = 90;
    rig.transport->rowDoubleClicked();
    EXPECT_EQ(rig.site.recording.CurEntry, 2);
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_TRUE(rig.view.timerOn);
    EXPECT_EQ(rig.state.PlaySpeed, 1);
    EXPECT_EQ(rig.view.face(PlayControl::Play), SkinFace::Pause);

    // A file-mode folder holding no files must neither click a row nor start playback.
    Rig emptyFolder;
    emptyFolder.site.recording.fileMode = true;
    emptyFolder.site.recording.folderHoldsFiles = false;
    emptyFolder.transport->rowDoubleClicked();
    EXPECT_EQ(emptyFolder.site.rowClicks, 0);
    EXPECT_FALSE(emptyFolder.view.timerOn);
}

// Two blocks of 300 positions, each of an audio part and six pictures: the
// positions of a picture are not a whole number, and item 0's show item 1.
uint32_t sevenItemBlocks(int32_t position) {
    // Gives the item number 0 to 6 within the block. For example, 343 % 300 = 43, and 43 * 7 / 300
    // = 1. An item begins about every 42.9 positions, so item 1 starts at 43 and item 2 at 86.
    const uint32_t item = uint32_t(position % 300) * 7 / 300;
    // Item 0, the audio part, is folded into the picture of item 1. So positions 0 to 85 show
    // picture 0, 299 shows picture 5, and 343 shows picture 6 + 1 - 1 = 6. The bar from 0 to 599
    // covers pictures 0 to 11.
    return uint32_t(position / 300) * 6 + std::max(item, 1u) - 1;
}

void stepForward(Rig& rig) {
    rig.transport->stepForwardPressed();
    rig.transport->stepForwardReleased();
}

// A step back drives three calls in this order: pressed, clicked, released.
void stepBack(Rig& rig) {
    rig.transport->stepBackPressed();
    rig.transport->stepBackClicked();
    rig.transport->stepBackReleased();
}

// Each click shows the picture after (or before) the one on show, from one
// end of the recording to the other, and stays there at the end.
TEST(TransportTest, EveryStepShowsTheNeighbouringPictureAndStopsAtTheEnds) {
    Rig rig;
    rig.bar.high = 599;
    // The fake asks this function which picture a position shows, so the transport can look for
    // the neighbouring one.
    rig.site.pictures = [](int32_t position) {
        return std::optional<shell::ShownPictures>(shell::ShownPictures{sevenItemBlocks(position)});
    };
    // Starting on picture 0 at position 0, eleven steps must reach pictures 1 to 11 in turn. The
    // twelfth step must stay at the last position, 599.
    for (uint32_t picture = 1; picture < 12; ++picture) {
        stepForward(rig);
        EXPECT_EQ(sevenItemBlocks(rig.bar.value), picture) << "at " << rig.bar.value;
    }
    stepForward(rig);
    EXPECT_EQ(rig.bar.value, 599);
    // The post-decrement makes the loop run for pictures 10 down to 0, which is eleven back steps.
    for (uint32_t picture = 11; picture-- > 0;) {
        stepBack(rig);
        EXPECT_EQ(sevenItemBlocks(rig.bar.value), picture) << "at " << rig.bar.value;
    }
    stepBack(rig);
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("PAUSE"));
}

// A 5802 stream steps along its chain of headers, which the viewer follows;
// the bar is left to it.
TEST(TransportTest, A5802StepAsksForTheNeighbouringStreamHeader) {
    // The low end is 1 for this family. The forward step and then the back step are recorded as
    // true and then false, and the bar itself is never moved.
    Rig rig;
    rig.site.recording.family = &shell::PlayedFamilies::k5802Disk;
    rig.bar.low = 1;
    rig.bar.value = 4;
    stepForward(rig);
    stepBack(rig);
    EXPECT_EQ(rig.site.streamSteps, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rig.bar.moves.empty());
}

// Groups of 100 positions and four frames: a step back from a group's first
// frame enters the group before at its first position, where the fetch reads
// it, and then shows its last frame at the last frame's position.
TEST(TransportTest, Mpeg4StepsGoThroughTheFramesOfEachGroup) {
    // Each group of 100 positions holds one picture number, and its four frames are 25 positions
    // apart. Frame 1 of group 2 is at 200, and frame 2 is at 200 + 25 = 225.
    Rig rig;
    rig.bar.high = 599;
    rig.site.pictures = [](int32_t position) {
        return std::optional<shell::ShownPictures>(shell::ShownPictures{uint32_t(position / 100)});
    };
    rig.site.recording.rate.RecordFormat = 8;
    rig.site.recording.mpeg4FrameCount = 4;
    rig.site.recording.Mpeg4WantedFrame = 1;
    rig.bar.value = 200;
    stepForward(rig);
    EXPECT_EQ(rig.bar.value, 225);
    EXPECT_EQ(rig.site.recording.Mpeg4WantedFrame, 2);
    stepBack(rig);
    stepBack(rig);
    // The first back step returns to frame 1 at 200. The second one leaves the group: it moves to
    // 100 so the group before is fetched, then to its last frame at 100 + 3 * 25 = 175, with the
    // wanted frame set to 4.
    EXPECT_EQ(rig.bar.moves, (std::vector<int32_t>{225, 200, 100, 175}));
    EXPECT_EQ(rig.site.recording.Mpeg4WantedFrame, 4);
}

}  // namespace
