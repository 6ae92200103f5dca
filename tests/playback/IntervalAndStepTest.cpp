// The picture intervals the timer takes at the first fetch and at the start
// of playback, and the single steps' arithmetic: position, maximum, item and
// frame counts and the disk family in, position and wanted frame out.
#include <gtest/gtest.h>

#include <optional>

#include "shell/playback/FrameIntervals.h"
#include "shell/playback/StepMath.h"

namespace {

using shell::PictureRate;
using shell::StepKind;

constexpr int32_t kNtsc = 1;
constexpr int32_t kPal = 2;

struct IntervalCase {
    const char* name;
    PictureRate rate{};
    bool disk5802 = false;
    bool wideDisk = false;
    int32_t playSpeed = 1;
    std::optional<int> lookup{};  // the first fetch's frame-interval lookup
    std::optional<int> start{};   // StartPlayback
};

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
     .rate = {.VideoStandard = kNtsc}, .disk5802 = true, .playSpeed = 32, .start = 7},
    {.name = "PAL 5802 disk at 32x starts at 7 ms",
     .rate = {.VideoStandard = kPal}, .disk5802 = true, .playSpeed = 32, .start = 7},
    {.name = "PAL 5802 disk at 1x starts at 250 ms",
     .rate = {.VideoStandard = kPal}, .disk5802 = true, .lookup = 20, .start = 250},
    {.name = "PAL wide disk keeps the interval",
     .rate = {.VideoStandard = kPal, .PictureRateIndex = 5}, .wideDisk = true, .lookup = 340},
    {.name = "NTSC wide disk at 2x: 20 x 2 ms",
     .rate = {.VideoStandard = kNtsc, .PictureRateIndex = 5}, .wideDisk = true, .playSpeed = 2, .lookup = 208,
     .start = 40},
};

TEST(FrameIntervalTest, LookupAndStart) {
    for (const IntervalCase& c : kIntervals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::frameInterval(c.rate, c.playSpeed), c.lookup);
        EXPECT_EQ(shell::startInterval(c.rate, c.disk5802, c.wideDisk, c.playSpeed), c.start);
    }
}

struct StepCase {
    const char* name;
    StepKind kind = StepKind::Pictures;
    int32_t position = 0;
    int32_t maximum = 899;
    uint32_t items = 10;
    uint32_t frames = 0;
    int32_t wanted = 5;
    bool forward = true;
    int32_t positionAfter = 0;
    int32_t wantedAfter = 5;
};

const StepCase kSteps[] = {
    {.name = "forward on the last position stays there", .position = 899, .positionAfter = 899},
    {.name = "forward within the last picture's span goes to the last position", .position = 880,
     .positionAfter = 899},
    {.name = "forward one picture of ten", .position = 100, .positionAfter = 130},
    {.name = "backward one picture of ten", .position = 100, .forward = false, .positionAfter = 70},
    {.name = "backward from inside the first picture restarts it", .position = 20, .forward = false,
     .positionAfter = 0, .wantedAfter = 0},
    {.name = "backward at position 1 goes to 0", .position = 1, .forward = false, .positionAfter = 0},
    {.name = "backward at position 0 stays at 0", .position = 0, .forward = false, .positionAfter = 0},
    {.name = "wide or 5802 disk: forward two positions", .kind = StepKind::TwoPositions, .position = 10,
     .positionAfter = 12},
    {.name = "wide or 5802 disk: backward two positions", .kind = StepKind::TwoPositions, .position = 10,
     .forward = false, .positionAfter = 8},
    {.name = "no items: forward one position", .position = 10, .items = 0, .positionAfter = 11},
    {.name = "no items: backward one position", .position = 10, .items = 0, .forward = false, .positionAfter = 9},
    {.name = "more items than a block lists: one position", .position = 10, .items = 400, .positionAfter = 11},
    {.name = "MPEG-4 forward: the next frame, one frame's span on", .kind = StepKind::Mpeg4Frames, .position = 10,
     .frames = 30, .wanted = 5, .positionAfter = 11, .wantedAfter = 6},
    {.name = "MPEG-4 forward past the group's last frame restarts the group", .kind = StepKind::Mpeg4Frames,
     .position = 10, .frames = 30, .wanted = 30, .positionAfter = 11, .wantedAfter = 0},
    {.name = "MPEG-4 backward within the picture: the frame before", .kind = StepKind::Mpeg4Frames,
     .position = 160, .items = 2, .frames = 30, .wanted = 5, .forward = false, .positionAfter = 155,
     .wantedAfter = 4},
    {.name = "MPEG-4 backward into the previous picture: its last frame", .kind = StepKind::Mpeg4Frames,
     .position = 152, .items = 2, .frames = 30, .wanted = 5, .forward = false, .positionAfter = 147,
     .wantedAfter = 30},
    {.name = "MPEG-4 backward stays at frame 1", .kind = StepKind::Mpeg4Frames, .position = 160, .items = 2,
     .frames = 30, .wanted = 1, .forward = false, .positionAfter = 155, .wantedAfter = 1},
    {.name = "MPEG-4 backward beyond the start: position and frame 0", .kind = StepKind::Mpeg4Frames,
     .position = 3, .items = 2, .frames = 30, .wanted = 5, .forward = false, .positionAfter = 0,
     .wantedAfter = 0},
    {.name = "MPEG-4 without frames steps one position", .kind = StepKind::Mpeg4Frames, .position = 10,
     .frames = 0, .wanted = 5, .positionAfter = 11, .wantedAfter = 5},
};

TEST(StepMathTest, Steps) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        const shell::StepInput in{.kind = c.kind,
                                  .position = c.position,
                                  .maximum = c.maximum,
                                  .itemCount = c.items,
                                  .frameCount = c.frames,
                                  .wantedFrame = c.wanted};
        const shell::StepResult out = c.forward ? shell::stepForward(in) : shell::stepBackward(in);
        EXPECT_EQ(out.position, c.positionAfter);
        EXPECT_EQ(out.wantedFrame, c.wantedAfter);
    }
}

}  // namespace
