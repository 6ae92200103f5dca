// The picture intervals the timer takes at the first fetch and at the start
// of playback, and the single steps' arithmetic: which picture each position
// shows in, the neighbours of a position's picture and where a step goes out;
// on MPEG-4 recordings the frames of a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "shell/playback/FrameIntervals.h"
#include "shell/playback/StepMath.h"

namespace {

using shell::PictureRate;

// VideoStandard values the interval cases put into the rate; the cases' names call 1 NTSC and 2
// PAL.
constexpr int32_t kNtsc = 1;
constexpr int32_t kPal = 2;

// One row of the interval table. An unset lookup or start means the function is expected to return
// no interval at all, since EXPECT_EQ compares the optionals, empty against empty.
struct IntervalCase {
    const char* name;
    PictureRate rate{};
    // Cases that set no rule take the start from the plain frame interval, so they expect start to
    // equal lookup, for example 33 and 33 for NTSC index 1 at 1x.
    shell::StartIntervalRule rule = &shell::frameInterval;  // the family's start
    int32_t playSpeed = 1;
    // Compared with frameInterval(rate, playSpeed); start is compared with startInterval(rate,
    // rule, playSpeed).
    std::optional<int> lookup{};  // the first fetch's frame-interval lookup
    std::optional<int> start{};   // StartPlayback
};

// At 4x the 33 ms lookup becomes 8, the integer quotient of 33 by 4. The other rules can differ
// from the lookup: the PAL 5802 case at 1x looks up 20 but starts at 250, and the NTSC wide case
// at 2x looks up 208 but starts at 40. The wide PAL case expects no start, and the PAL 5802 cases
// at 32x expect no lookup.
const IntervalCase kIntervals[] = {
    {.name = "NTSC, rate table 0, index 1: 33 ms",
     .rate = {.VideoStandard = kNtsc, .PictureRateIndex = 1}, .lookup = 33, .start = 33},
    {.name = "the same at 4x: 8 ms",
     .rate = {.VideoStandard = kNtsc, .PictureRateIndex = 1}, .playSpeed = 4, .lookup = 8, .start = 8},
    {.name = "16 ms at 32x leaves the interval",
     .rate = {.VideoStandard = kNtsc, .PictureRateIndex = 0}, .playSpeed = 32},
    {.name = "a 20 ms picture at 32x leaves the interval", .rate = {.VideoStandard = kPal}, .playSpeed = 32},
    {.name = "NTSC rate table 1",
     .rate = {.VideoStandard = kNtsc, .PictureRateTable = 1, .PictureRateIndex = 2}, .lookup = 67, .start = 67},
    {.name = "PAL in picture mode, index 10: 16040 ms",
     .rate = {.VideoStandard = kPal, .PictureModeFlag = 1, .PictureRateIndex = 10}, .lookup = 16040, .start = 16040},
    {.name = "PAL format 1, rate table 1 does not apply",
     .rate = {.VideoStandard = kPal, .RecordFormat = 1, .PictureRateTable = 1, .PictureRateIndex = 3},
     .lookup = 200, .start = 200},
    {.name = "NTSC picture mode: the long table",
     .rate = {.VideoStandard = kNtsc, .PictureModeFlag = 1, .PictureRateIndex = 4}, .lookup = 366, .start = 366},
    {.name = "PAL rate table 1", .rate = {.VideoStandard = kPal, .PictureRateTable = 1, .PictureRateIndex = 3},
     .lookup = 120, .start = 120},
    {.name = "no table for picture mode 2 and format 3",
     .rate = {.VideoStandard = kPal, .PictureModeFlag = 2, .RecordFormat = 3, .PictureRateIndex = 3}},
    {.name = "a rate index beyond the table leaves the interval",
     .rate = {.VideoStandard = kPal, .PictureRateIndex = 11}},
    {.name = "a negative rate index leaves the interval", .rate = {.VideoStandard = kPal, .PictureRateIndex = -1}},
    {.name = "NTSC 5802 disk at 32x starts at 250 / 32",
     .rate = {.VideoStandard = kNtsc}, .rule = &shell::streamStartInterval, .playSpeed = 32, .start = 7},
    {.name = "PAL 5802 disk at 32x starts at 7 ms",
     .rate = {.VideoStandard = kPal}, .rule = &shell::streamStartInterval, .playSpeed = 32, .start = 7},
    {.name = "PAL 5802 disk at 1x starts at 250 ms",
     .rate = {.VideoStandard = kPal}, .rule = &shell::streamStartInterval, .lookup = 20, .start = 250},
    {.name = "PAL wide disk keeps the interval",
     .rate = {.VideoStandard = kPal, .PictureRateIndex = 5}, .rule = &shell::wideStartInterval, .lookup = 340},
    {.name = "NTSC wide disk at 2x: 20 x 2 ms",
     .rate = {.VideoStandard = kNtsc, .PictureRateIndex = 5}, .rule = &shell::wideStartInterval, .playSpeed = 2, .lookup = 208,
     .start = 40},
};

// Every table row runs in one test. SCOPED_TRACE adds the row's name to any failure, so the
// failing case can be found.
TEST(FrameIntervalTest, LookupAndStart) {
    for (const IntervalCase& c : kIntervals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::frameInterval(c.rate, c.playSpeed), c.lookup);
        EXPECT_EQ(shell::startInterval(c.rate, c.rule, c.playSpeed), c.start);
    }
}

// Which picture each position shows, for the steps' tables.
enum class Pictures {
    TenPositionsEach,  // picture p / 10
    SevenWithAudio,    // blocks of 300 positions over an audio part and six pictures: item 0 shows item 1
    NoneFromFifty,     // ten positions each, no picture from position 50 on
};

// Maps a bar position to the picture the test's recording shows there, or to no picture. The step
// tests take their expected first, last, next and previous positions from this map.
std::optional<shell::ShownPictures> pictureAt(Pictures pictures, int32_t position) {
    switch (pictures) {
        case Pictures::TenPositionsEach: return shell::ShownPictures{uint32_t(position / 10)};
        case Pictures::SevenWithAudio: {
            // Splits each block of 300 positions into seven equal items by integer arithmetic.
            // Position 43 gives 43 * 7 / 300 = 1, and position 86 gives 602 / 300 = 2.
            const uint32_t item = uint32_t(position % 300) * 7 / 300;
            // The block number times 1000 keeps the pictures of different blocks distinct. max
            // folds item 0 into item 1, so positions 0 to 85 all show picture 1, and position 300
            // shows picture 1001.
            return shell::ShownPictures{uint32_t(position / 300) * 1000 + std::max(item, 1u)};
        }
        case Pictures::NoneFromFifty:
            // From position 50 onward no picture is shown, so neighbour searches past 49 find
            // nothing.
            if (position >= 50) return std::nullopt;
            return shell::ShownPictures{uint32_t(position / 10)};
    }
    // Reached only for a value outside the enumerators. It gives the function a return on every
    // path.
    return std::nullopt;
}

// An unset next or previous means no neighbouring picture lies inside the range from minimum to
// maximum. forward and backward are the targets that pictureStep must give.
struct NeighbourCase {
    const char* name;
    Pictures pictures = Pictures::TenPositionsEach;
    int32_t position = 0;
    int32_t minimum = 0;
    int32_t maximum = 99;
    // The first and last bar positions that show the same picture as position.
    int32_t first = 0;
    int32_t last = 0;
    std::optional<int32_t> next{};
    std::optional<int32_t> previous{};
    int32_t forward = 0;   // where a step forward goes
    int32_t backward = 0;  // where a step backward goes
};

// Trace of the first row: position 15 shows picture 1, which covers positions 10 to 19. The next
// picture starts at 20 and the one before starts at 0. Where there is no next picture, a forward
// step is expected to land on last; where there is no previous picture, a backward step is
// expected to land on first.
const NeighbourCase kNeighbours[] = {
    {.name = "inside a picture: its positions and its neighbours' first", .position = 15, .first = 10, .last = 19,
     .next = 20, .previous = 0, .forward = 20, .backward = 0},
    {.name = "the first picture: a step back goes to its first position", .position = 3, .first = 0, .last = 9,
     .next = 10, .forward = 10, .backward = 0},
    {.name = "the last picture: a step forward goes to its last position", .position = 92, .first = 90, .last = 99,
     .previous = 80, .forward = 99, .backward = 80},
    {.name = "a bar from 1", .position = 5, .minimum = 1, .first = 1, .last = 9, .next = 10, .forward = 10,
     .backward = 1},
    {.name = "300 positions do not divide by seven: the next picture's first position",
     .pictures = Pictures::SevenWithAudio, .position = 43, .maximum = 599, .first = 0, .last = 85, .next = 86,
     .forward = 86, .backward = 0},
    {.name = "the audio part's positions show the block's first picture", .pictures = Pictures::SevenWithAudio,
     .position = 90, .maximum = 599, .first = 86, .last = 128, .next = 129, .previous = 0, .forward = 129,
     .backward = 0},
    {.name = "the block's last picture: the next block's first after it", .pictures = Pictures::SevenWithAudio,
     .position = 290, .maximum = 599, .first = 258, .last = 299, .next = 300, .previous = 215, .forward = 300,
     .backward = 215},
    {.name = "no picture after the last one shown", .pictures = Pictures::NoneFromFifty, .position = 45, .first = 40,
     .last = 49, .previous = 30, .forward = 49, .backward = 30},
    {.name = "a position without a picture: back to the last picture", .pictures = Pictures::NoneFromFifty,
     .position = 70, .first = 50, .last = 99, .previous = 40, .forward = 99, .backward = 40},
};

TEST(StepMathTest, NeighboursAndPictureSteps) {
    for (const NeighbourCase& c : kNeighbours) {
        SCOPED_TRACE(c.name);
        // Binds the row's picture map into the PictureAt callback that neighboursOf takes.
        const shell::PictureAt at = [&c](int32_t position) { return pictureAt(c.pictures, position); };
        // The search is bounded by the bar's minimum and maximum, so in the "a bar from 1" row
        // first becomes 1, not 0.
        const shell::PictureNeighbours around = shell::neighboursOf(c.position, c.minimum, c.maximum, at);
        EXPECT_EQ(around.first, c.first);
        EXPECT_EQ(around.last, c.last);
        EXPECT_EQ(around.next, c.next);
        EXPECT_EQ(around.previous, c.previous);
        EXPECT_EQ(shell::pictureStep(around, true), c.forward);
        EXPECT_EQ(shell::pictureStep(around, false), c.backward);
    }
}

// By default the group covers positions 100 to 199, with a next group at 200 and a previous one at
// 0, and holds four frames. Sharing 100 positions among four frames gives each frame 25, so frame
// 3 begins at 150 and frame 2 at 125.
struct FrameCase {
    const char* name;
    shell::PictureNeighbours group{.first = 100, .last = 199, .next = 200, .previous = 0};
    uint32_t frames = 4;
    int32_t frame = 1;
    bool forward = true;
    int32_t positionAfter = 0;
    int32_t frameAfter = 1;
    // Expected true only when a backward step leaves the group for the one before. There the frame
    // to show is that group's last, while frameAfter keeps its default of 1.
    bool groupsLastFrame = false;
};

// Rows that leave frameAfter unset expect frame 1, as when a forward step from frame 4 goes to the
// next group's first position at 200. With no frames, or with frame 9 of 4, the step still moves
// to 200, just as it does from the last frame.
const FrameCase kFrames[] = {
    {.name = "forward: the next frame, the group's positions shared out", .frame = 2, .positionAfter = 150,
     .frameAfter = 3},
    {.name = "forward from the last frame: the next group's first", .frame = 4, .positionAfter = 200},
    {.name = "forward on the last group's last frame stays on it", .group = {.first = 100, .last = 199},
     .frame = 4, .positionAfter = 199, .frameAfter = 4},
    {.name = "backward: the frame before", .frame = 3, .forward = false, .positionAfter = 125, .frameAfter = 2},
    {.name = "backward from the first frame: the group before, at its last frame", .frame = 1, .forward = false,
     .positionAfter = 0, .groupsLastFrame = true},
    {.name = "backward on the first group's first frame stays on it", .group = {.first = 0, .last = 99, .next = 100},
     .forward = false, .positionAfter = 0},
    {.name = "a group of fewer positions than frames shares them", .group = {.first = 10, .last = 11, .next = 12},
     .frames = 5, .frame = 4, .positionAfter = 11, .frameAfter = 5},
    {.name = "a group without frames counts as one frame", .frames = 0, .positionAfter = 200},
    {.name = "a frame beyond the count is the last", .frame = 9, .positionAfter = 200},
};

TEST(StepMathTest, FrameSteps) {
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.name);
        // Only the group, the frame count and the current frame go in; the direction picks which
        // of the two step functions is called.
        const shell::FrameStepInput in{.group = c.group, .frameCount = c.frames, .frame = c.frame};
        const shell::FrameStep step = c.forward ? shell::frameStepForward(in) : shell::frameStepBackward(in);
        EXPECT_EQ(step.position, c.positionAfter);
        EXPECT_EQ(step.frame, c.frameAfter);
        EXPECT_EQ(step.groupsLastFrame, c.groupsLastFrame);
    }
}

}  // namespace
