// The play tick on a fake clock: JPEG recordings and 5802 streams advance by
// time against the entry's duration, MPEG-4 recordings by frames of their own
// rate; the ends of rows and of the list, and the clock's wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shell/playback/PlayTicks.h"
#include "tests/playback/FakeTransport.h"

namespace {

using playbacktest::Rig;

constexpr int32_t kMpeg4 = 8;
constexpr int32_t kPal = 2;

// Plays from the rig's clock for the given time in ticks of the given
// length, as the timer does while it is on.
void run(Rig& rig, uint32_t milliseconds, uint32_t tickMs) {
    for (uint32_t t = 0; t < milliseconds && rig.view.timerOn; t += tickMs) {
        rig.now += tickMs;
        rig.transport->tick();
    }
}

// Each row and position playback showed in turn, and when it came: from the
// rig's clock, in ticks of the length given, until playback stops or the
// time runs out.
struct Shown {
    int32_t row;
    int32_t position;
    uint32_t from;
};

std::vector<Shown> playNoting(Rig& rig, uint32_t tickMs, uint32_t forMs) {
    const uint32_t start = rig.now;
    std::vector<Shown> shown{{rig.site.recording.CurEntry, rig.bar.value, start}};
    while (rig.view.timerOn && rig.now - start < forMs) {
        rig.now += tickMs;
        rig.transport->tick();
        const Shown now{rig.site.recording.CurEntry, rig.bar.value, rig.now};
        if (now.row != shown.back().row || now.position != shown.back().position) shown.push_back(now);
    }
    return shown;
}

Rig playingJpeg(uint32_t entryMs, int32_t maximum) {
    Rig rig;
    rig.site.recording.rate.VideoStandard = kPal;
    rig.site.recording.EntryDuration = entryMs;
    rig.bar.high = maximum;
    rig.transport->playReleased();
    return rig;
}

TEST(PlayTickTest, TenSecondsOfTwentyMillisecondTicksAdvanceATenMinuteEntryByFiftyPositions) {
    Rig rig = playingJpeg(10 * 60 * 1000, 3000);
    run(rig, 10000, 20);
    EXPECT_NEAR(rig.bar.value, 50, 1);
    EXPECT_TRUE(rig.view.timerOn);
}

TEST(PlayTickTest, JpegPlaybackCountsEveryMillisecondOnceWhateverTheTimerDoes) {
    Rig rig = playingJpeg(100000, 1000);  // 10 positions a second
    run(rig, 5005, 7);  // ticks that never meet the 20 ms marks
    EXPECT_NEAR(rig.bar.value, 50, 1);

    Rig fast = playingJpeg(100000, 1000);
    fast.transport->fastPressed();
    fast.transport->fastReleased();  // 2x
    run(fast, 3000, 20);
    EXPECT_NEAR(fast.bar.value, 60, 1);
}

// A 40 ms picture at 32x would ask for a tick every millisecond: the timer
// ticks no faster than a display shows pictures, and the time-based tick
// keeps real pace. A 5802 disk keeps the interval of its own timer.
TEST(PlayTickTest, FastPlayTicksNoFasterThanADisplayShowsPicturesAndKeepsItsPace) {
    for (int32_t speed : {2, 8, 32}) {
        SCOPED_TRACE(speed);
        Rig rig = playingJpeg(100000, 1000);  // 10 positions a second at 1x
        rig.site.recording.rate.PictureRateIndex = 1;
        while (rig.state.PlaySpeed < speed) {
            rig.transport->fastPressed();
            rig.transport->fastReleased();
        }
        EXPECT_EQ(rig.view.interval, std::max(40 / speed, 16));
        run(rig, 3000, uint32_t(rig.view.interval));
        EXPECT_NEAR(rig.bar.value, std::min(30 * speed, 1000), 2);
    }
    Rig disk5802;
    disk5802.site.recording.family = &shell::PlayedFamilies::k5802Disk;
    disk5802.transport->playReleased();
    while (disk5802.state.PlaySpeed < 32) {
        disk5802.transport->fastPressed();
        disk5802.transport->fastReleased();
    }
    EXPECT_EQ(disk5802.view.interval, 250 / 32);
}

TEST(PlayTickTest, AnEntryWithoutDurationStopsAtTheFirstTick) {
    Rig rig = playingJpeg(0, 299);
    rig.bar.value = 40;
    run(rig, 20, 20);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("STOP"));
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_EQ(rig.site.rowClicks, 1);
}

TEST(PlayTickTest, BackwardPlayStopsAtTheFirstPositionAndStaysThere) {
    Rig rig = playingJpeg(1000, 299);
    rig.bar.value = 40;
    rig.transport->slowPressed();
    rig.transport->slowReleased();  // backward 1x
    ASSERT_EQ(rig.state.PlayDirection, -1);
    run(rig, 2000, 20);
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.state.PlayDirection, 1);
}

TEST(PlayTickTest, TheEndOfARowStartsTheNextAtNormalSpeed) {
    Rig rig = playingJpeg(1000, 299);
    for (int i = 0; i < 2; ++i) {
        rig.transport->fastPressed();
        rig.transport->fastReleased();
    }
    ASSERT_EQ(rig.state.PlaySpeed, 4);
    run(rig, 400, 20);
    EXPECT_EQ(rig.site.recording.CurEntry, 1);
    EXPECT_EQ(rig.site.continueCount, 1);
    EXPECT_EQ(rig.site.ContinuousPlay, 0);  // the row click took the row
    EXPECT_EQ(rig.state.PlaySpeed, 1);
    EXPECT_TRUE(rig.view.timerOn);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("PLAY"));
}

TEST(PlayTickTest, TheEndOfTheLastRowStops) {
    Rig rig = playingJpeg(1000, 299);
    rig.site.recording.CurEntry = 2;
    run(rig, 1100, 20);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.site.ContinuousPlay, 0);
    EXPECT_EQ(rig.site.continueCount, 0);
    EXPECT_EQ(rig.view.statusText, QStringLiteral("STOP"));
    EXPECT_EQ(rig.bar.value, 0);
}

struct FrameRateCase {
    const char* name;
    int framesPerSecond = 30;
    uint32_t periodMs = 33;
};

const FrameRateCase kFrameRates[] = {
    {.name = "a block at 30 pictures a second", .framesPerSecond = 30, .periodMs = 33},
    {.name = "0 pictures a second count as 30", .framesPerSecond = 0, .periodMs = 33},
    {.name = "60 pictures a second count as 30", .framesPerSecond = 60, .periodMs = 33},
    {.name = "a block at 10 pictures a second", .framesPerSecond = 10, .periodMs = 100},
};

// Groups of `frames` frames at the rate given, 300 / groups positions each
// as the fetch places the groups of a block, in an entry of ten blocks.
Rig playingMpeg4(int framesPerSecond, uint32_t frames, uint32_t groups, int32_t at = 0) {
    Rig rig;
    rig.site.recording.rate.RecordFormat = kMpeg4;
    rig.site.recording.mpeg4FramesPerSecond = framesPerSecond;
    rig.site.recording.mpeg4FrameCount = frames;
    rig.site.recording.itemCount = groups;
    rig.site.recording.Mpeg4WantedFrame = 1;
    const int32_t span = 300 / int32_t(groups);
    rig.site.pictures = [span](int32_t position) {
        return std::optional<shell::ShownPictures>(shell::ShownPictures{uint32_t(position / span)});
    };
    rig.bar.high = 2999;
    rig.bar.value = at;
    rig.transport->playReleased();
    return rig;
}

TEST(PlayTickTest, Mpeg4PlaysFramesAtTheBlocksRate) {
    for (const FrameRateCase& c : kFrameRates) {
        SCOPED_TRACE(c.name);
        // 30 frames in each of 10 groups: one position a frame.
        Rig rig = playingMpeg4(c.framesPerSecond, 30, 10);
        const uint32_t start = rig.state.PlayStartTick;
        run(rig, 10 * c.periodMs, 10);
        EXPECT_EQ(rig.bar.value, 10);
        EXPECT_EQ(rig.site.recording.Mpeg4WantedFrame, 11);
        EXPECT_EQ(rig.state.PlayStartTick, start + 10 * c.periodMs);
    }
}

// Past a group's last frame the next group begins at its first position with
// its first frame, and the frames after it follow over its positions.
TEST(PlayTickTest, Mpeg4GoesOnPastAGroupsLastFrameWithTheNextGroupsFirst) {
    Rig rig = playingMpeg4(30, 30, 2);  // 150 positions a group, 5 a frame
    rig.site.recording.Mpeg4WantedFrame = 30;
    run(rig, 33, 33);
    EXPECT_EQ(rig.bar.value, 150);
    EXPECT_EQ(rig.site.recording.Mpeg4WantedFrame, 1);
    run(rig, 66, 33);
    EXPECT_EQ(rig.bar.value, 160);
    EXPECT_EQ(rig.site.recording.Mpeg4WantedFrame, 3);
}

struct Mpeg4CountCase {
    const char* name;
    uint32_t frames = 0;
    uint32_t periods = 0;
    int32_t position = 0;
    int32_t frame = 0;
};

// Ten groups of 30 positions each: their frames share them out, however many.
const Mpeg4CountCase kMpeg4Counts[] = {
    {.name = "30 frames: a position a frame", .frames = 30, .periods = 10, .position = 10, .frame = 11},
    {.name = "200 frames: several frames a position", .frames = 200, .periods = 10, .position = 1, .frame = 11},
    {.name = "no frame count: each group one frame", .frames = 0, .periods = 1, .position = 30, .frame = 1},
};

TEST(PlayTickTest, Mpeg4FramesShareTheirGroupsPositions) {
    for (const Mpeg4CountCase& c : kMpeg4Counts) {
        SCOPED_TRACE(c.name);
        Rig rig = playingMpeg4(30, c.frames, 10);
        run(rig, c.periods * 33, 33);
        EXPECT_EQ(rig.bar.value, c.position);
        EXPECT_EQ(rig.site.recording.Mpeg4WantedFrame, c.frame);
    }
}

// Past the last group's last frame the entry ends once that frame's period
// has run out, and the next row plays on from that moment, at normal speed.
TEST(PlayTickTest, AnMpeg4EntryEndsWhenItsLastFramesPeriodRunsOut) {
    Rig rig = playingMpeg4(10, 10, 10, 2970);  // the last group, 100 ms a frame
    rig.site.recording.Mpeg4WantedFrame = 10;
    rig.transport->fastPressed();
    rig.transport->fastReleased();  // 2x: two frames a period
    const uint32_t start = rig.state.PlayStartTick;
    run(rig, 100, 100);
    EXPECT_EQ(rig.site.recording.CurEntry, 1);
    EXPECT_EQ(rig.state.PlaySpeed, 1);
    EXPECT_TRUE(rig.view.timerOn);
    EXPECT_EQ(rig.state.PlayStartTick, start + 100);
}

TEST(PlayTickTest, Mpeg4PlayingBackwardStopsAtTheFirstPosition) {
    Rig rig = playingMpeg4(30, 30, 10);
    rig.bar.value = 5;
    rig.transport->slowPressed();
    rig.transport->slowReleased();
    run(rig, 1000, 33);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_EQ(rig.state.PlayDirection, 1);
}

// A 5802 entry of 40 seconds whose recorder wrote a stream header every
// quarter second or every second: its positions (one a header) play at the
// pace of the recording's own time at every speed, on the timer the speed
// sets (four ticks a second at normal speed, twice as many at 2x).
TEST(PlayTickTest, A5802StreamKeepsTheRecordingsTimeWhateverItsHeaderSpacing) {
    struct SpeedCase {
        int32_t speed;
        int interval;
    };
    const SpeedCase speeds[] = {{1, 250}, {2, 125}, {4, 62}, {32, 7}};
    for (const uint32_t headerMs : {250u, 1000u}) {
        for (const SpeedCase& c : speeds) {
            SCOPED_TRACE(std::to_string(headerMs) + " ms a header, " + std::to_string(c.speed) + "x");
            Rig rig;
            rig.site.recording.family = &shell::PlayedFamilies::k5802Disk;
            rig.site.recording.EntryDuration = 40000;
            rig.bar.low = 1;
            rig.bar.value = 1;
            rig.bar.high = int32_t(40000 / headerMs) + 1;
            rig.transport->playReleased();
            while (rig.state.PlaySpeed < c.speed) {
                rig.transport->fastPressed();
                rig.transport->fastReleased();
            }
            rig.transport->tick();
            EXPECT_EQ(rig.view.interval, c.interval);
            // Eight seconds of the recording.
            run(rig, uint32_t(8000 / c.speed), uint32_t(rig.view.interval));
            EXPECT_NEAR(rig.bar.value, 1 + int32_t(8000 / headerMs), 1);
            EXPECT_TRUE(rig.view.timerOn);
        }
    }
}

// Two 5802 rows of twelve stream headers a second apart (eleven seconds
// from the first to the last): each header shows from its own second for a
// second, the last one too, and the next row's time runs on from the moment
// the last one's ran out, whenever the ticks come.
TEST(PlayTickTest, TimedPlayShowsTheLastPositionForItsShareAndTheNextRowPlaysOnFromThen) {
    for (const uint32_t tickMs : {250u, 300u, 7u}) {
        SCOPED_TRACE(std::to_string(tickMs) + " ms ticks");
        Rig rig;
        rig.site.recording.family = &shell::PlayedFamilies::k5802Disk;
        rig.site.recording.EntryDuration = 11000;
        rig.bar.low = 1;
        rig.bar.value = 1;
        rig.bar.high = 12;
        const uint32_t start = rig.now;
        rig.transport->playReleased();
        const std::vector<Shown> shown = playNoting(rig, tickMs, 30000);
        // Rows 0 and 1 in full; row 2 starts at 24 s.
        ASSERT_GE(shown.size(), 25u);
        for (size_t k = 0; k < 25; ++k) {
            const uint32_t due = start + uint32_t(k) * 1000;
            SCOPED_TRACE("row " + std::to_string(shown[k].row) + ", position " + std::to_string(shown[k].position));
            EXPECT_EQ(shown[k].row, int32_t(k / 12));
            EXPECT_EQ(shown[k].position, int32_t(k % 12) + 1);
            // The tick plays up to the nearer of its 20 ms marks.
            EXPECT_GE(shown[k].from + 10, due);
            EXPECT_LT(shown[k].from, due + tickMs);
        }
    }
}

// Pictures that tell their recorded moments: `pictures` of them, 250 ms
// apart in cameras' frames of `cameras`, three positions each, on a bar that
// holds them all.
Rig playingRecorded(int32_t pictures, int32_t cameras = 1, const shell::PlayedFamily* family = nullptr,
                    int32_t at = 0) {
    Rig rig;
    if (family) rig.site.recording.family = family;
    rig.bar.value = at;
    rig.site.recording.rate.VideoStandard = kPal;
    rig.site.recording.EntryDuration = uint32_t(pictures / cameras) * 250;
    rig.site.recorded = {.at = [pictures, cameras](int32_t position) -> std::optional<shell::RecordedPicture> {
                             const int32_t k = position / 3;
                             if (k >= pictures) return std::nullopt;
                             return shell::RecordedPicture{.sector = uint32_t(k + 1), .momentMs = (k / cameras) * 250};
                         },
                         .wholeSeconds = false};
    rig.bar.high = pictures * 3 - 1;
    rig.transport->playReleased();
    return rig;
}

// Rows of twelve pictures a quarter of a second apart, their bar showing
// each for three positions: each picture comes at its own moment at either
// speed, the last one lasting the gap before it, and the next row's time
// runs on from the moment the last one's ran out, whenever the ticks come.
TEST(PlayTickTest, RecordedMomentsSetThePaceWhateverTheTicksAndTheNextRowPlaysOnFromThen) {
    for (const int32_t speed : {1, 2}) {
        for (const uint32_t tickMs : {7u, 40u, 110u}) {
            SCOPED_TRACE(std::to_string(speed) + "x, " + std::to_string(tickMs) + " ms ticks");
            Rig rig = playingRecorded(12);
            if (speed == 2) {
                rig.transport->fastPressed();
                rig.transport->fastReleased();
            }
            const uint32_t start = rig.now;
            const std::vector<Shown> shown = playNoting(rig, tickMs, 10000);
            // The next row plays at normal speed.
            const auto dueOf = [&](size_t k) {
                const uint32_t firstRow = uint32_t(std::min<size_t>(k, 12)) * uint32_t(250 / speed);
                return start + firstRow + uint32_t(k - std::min<size_t>(k, 12)) * 250;
            };
            ASSERT_GE(shown.size(), 25u);
            for (size_t k = 0; k < 25; ++k) {
                SCOPED_TRACE("row " + std::to_string(shown[k].row) + ", position " + std::to_string(shown[k].position));
                EXPECT_EQ(shown[k].row, int32_t(k / 12));
                EXPECT_EQ(shown[k].position, int32_t(k % 12) * 3);
                EXPECT_GE(shown[k].from + 10, dueOf(k));
                EXPECT_LT(shown[k].from, dueOf(k) + tickMs + 10);
            }
        }
    }
}

// Moved by the operator while playing, playback goes on from the moment of
// the picture the bar then shows.
TEST(PlayTickTest, ABarMovedWhilePlayingPlaysOnFromThePicturesMoment) {
    Rig rig = playingRecorded(12);
    run(rig, 500, 20);
    EXPECT_EQ(rig.bar.value, 6);
    rig.bar.setPosition(25);  // picture 8, recorded at 2 s
    run(rig, 240, 20);
    EXPECT_EQ(rig.bar.value, 25);
    run(rig, 20, 20);
    EXPECT_EQ(rig.bar.value, 27);
}

// Backward, each picture shows from the moment of the one after it down to
// its own, and before the first one's moment playback stops.
TEST(PlayTickTest, BackwardPlayShowsThePicturesBackToTheFirstAndStops) {
    Rig rig = playingRecorded(12);
    rig.bar.value = 13;  // picture 4, shown until 1.25 s back to its 1 s
    rig.transport->slowPressed();
    rig.transport->slowReleased();
    ASSERT_EQ(rig.state.PlayDirection, -1);
    run(rig, 240, 20);
    EXPECT_EQ(rig.bar.value, 13);
    run(rig, 20, 20);
    EXPECT_EQ(rig.bar.value, 9);
    run(rig, 980, 20);
    EXPECT_TRUE(rig.view.timerOn);
    EXPECT_EQ(rig.bar.value, 0);
    run(rig, 40, 20);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.state.PlayDirection, 1);
}

// Four cameras recorded together: where each camera's picture has a cell of
// its own every one of them that came due is shown; elsewhere only the last.
TEST(PlayTickTest, EachCellOfASplitViewShowsItsPictureThatCameDue) {
    struct SplitCase {
        const char* name;
        const shell::PlayedFamily* family;
        std::vector<int32_t> moves;
    };
    const SplitCase cases[] = {
        {.name = "wide disk", .family = &shell::PlayedFamilies::kWideDisk, .moves = {12, 15, 18, 21}},
        {.name = "NVR file", .family = &shell::PlayedFamilies::kNvrFile, .moves = {12, 15, 18, 21}},
        {.name = "plain pictures", .family = &shell::PlayedFamilies::kDefaultDisk, .moves = {21}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig = playingRecorded(16, 4, c.family, 9);  // the last camera's first picture
        run(rig, 240, 20);
        EXPECT_TRUE(rig.bar.moves.empty());
        run(rig, 20, 20);
        EXPECT_EQ(rig.bar.moves, c.moves);
    }
}

TEST(PlayTickTest, A5802DiskPlayingBackwardStopsAtPositionOne) {
    Rig rig;
    rig.site.recording.family = &shell::PlayedFamilies::k5802Disk;
    rig.bar.low = 1;
    rig.bar.value = 4;
    rig.transport->playReleased();
    rig.transport->slowPressed();
    rig.transport->slowReleased();
    run(rig, 1000, 125);
    EXPECT_FALSE(rig.view.timerOn);
    EXPECT_EQ(rig.bar.value, 1);
}

// The three kinds of tick, each on a recording of 300 positions: JPEG
// pictures timed against the entry's duration, MPEG-4 groups of 30 frames
// (one position a frame), a 5802 disk moved by the speed.
enum class TickKind { Jpeg, Mpeg4, Disk5802 };

struct TickKindCase {
    const char* name;
    TickKind kind;
};

const TickKindCase kTickKinds[] = {
    {.name = "JPEG", .kind = TickKind::Jpeg},
    {.name = "MPEG-4", .kind = TickKind::Mpeg4},
    {.name = "5802", .kind = TickKind::Disk5802},
};

// Stopped at position `at` of such a recording.
void showRecording(Rig& rig, TickKind kind, int32_t at) {
    shell::RecordingFacts& r = rig.site.recording;
    r.rate.VideoStandard = kPal;
    r.EntryDuration = 10000;
    if (kind == TickKind::Mpeg4) {
        r.rate.RecordFormat = kMpeg4;
        r.mpeg4FramesPerSecond = 30;
        r.mpeg4FrameCount = 30;
        r.itemCount = 10;
        r.Mpeg4WantedFrame = 10;
    }
    if (kind == TickKind::Disk5802) {
        r.family = &shell::PlayedFamilies::k5802Disk;
        rig.bar.low = 1;
    }
    rig.bar.value = at;
}

// Slow motion backward (paused, then Slow) keeps PlayDirection forward.
TEST(PlayTickTest, SlowBackwardPlayStopsAtTheFirstPosition) {
    for (const TickKindCase& c : kTickKinds) {
        SCOPED_TRACE(c.name);
        Rig rig;
        showRecording(rig, c.kind, 6);
        rig.transport->playReleased();
        rig.transport->playReleased();
        rig.transport->slowPressed();
        rig.transport->slowReleased();
        ASSERT_EQ(rig.state.SlowDirection, -1);
        ASSERT_EQ(rig.state.PlayDirection, 1);
        run(rig, 20000, 20);
        EXPECT_FALSE(rig.view.timerOn);
        EXPECT_EQ(rig.view.statusText, QStringLiteral("STOP"));
        EXPECT_EQ(rig.bar.value, rig.bar.low);
        EXPECT_EQ(rig.state.SlowDirection, 1);
    }
}

// Continuing into a row whose selection raises an error (a recording file
// shorter than a block): the error leaves the tick, playback pauses so that
// it is reported once, and Play plays on.
TEST(PlayTickTest, ATickThatRaisesLeavesPlaybackPausedAndPlayMovesThePositionAgain) {
    for (const TickKindCase& c : kTickKinds) {
        SCOPED_TRACE(c.name);
        Rig rig;
        showRecording(rig, c.kind, 298);
        rig.transport->playReleased();
        rig.site.raiseOnRowClick = true;
        EXPECT_THROW(run(rig, 2000, 20), std::runtime_error);
        EXPECT_EQ(rig.state.InTick, 0);
        EXPECT_FALSE(rig.view.timerOn);
        EXPECT_EQ(rig.view.statusText, QStringLiteral("PAUSE"));
        EXPECT_EQ(rig.view.face(shell::PlayControl::Play), shell::SkinFace::Play);

        rig.site.raiseOnRowClick = false;
        rig.bar.value = 100;
        rig.transport->playReleased();
        run(rig, 2000, 20);
        EXPECT_GT(rig.bar.value, 100);
        EXPECT_TRUE(rig.view.timerOn);
    }
}

TEST(PlayTickTest, ATickWhileAnotherRunsDoesNothing) {
    Rig rig = playingJpeg(1000, 299);
    rig.state.InTick = 1;
    run(rig, 200, 20);
    EXPECT_EQ(rig.bar.value, 0);
    EXPECT_EQ(rig.state.InTick, 1);
}

TEST(PlayTickTest, AClockThatWrapsSkipsOneTickAndPlaysOn) {
    Rig rig;
    rig.now = 0xFFFFFF00u;
    rig.site.recording.rate.VideoStandard = kPal;
    rig.site.recording.EntryDuration = 2000;
    rig.transport->playReleased();
    rig.now = 0x10;  // 272 ms later, past the wrap
    rig.transport->tick();
    EXPECT_EQ(rig.bar.value, 0);
    run(rig, 1000, 20);
    EXPECT_NEAR(rig.bar.value, 150, 1);
}

// The JPEG tick's own arithmetic: the tick marks and the carried share.
TEST(PlayTickTest, JpegTickMovesToTheNearerMarkAndCarriesTheShare) {
    const shell::TimedTickMove early = shell::timedTickMove(
        {.now = 1029, .playStartTick = 1000, .positionRange = 100, .entryDurationMs = 1000});
    EXPECT_EQ(early.nextStartTick, 1020u);
    EXPECT_EQ(early.positions, 2);
    EXPECT_NEAR(early.carry, 0.0, 1e-9);
    const shell::TimedTickMove late = shell::timedTickMove(
        {.now = 1031, .playStartTick = 1000, .positionRange = 100, .entryDurationMs = 1000, .carry = 0.5});
    EXPECT_EQ(late.nextStartTick, 1040u);
    EXPECT_EQ(late.positions, 4);
    EXPECT_NEAR(late.carry, 0.5, 1e-9);
}

}  // namespace
