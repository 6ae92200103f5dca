// The arithmetic of one play tick, apart from the timer and the position
// bar: how many frames of an MPEG-4 recording come due at its own rate,
// how much of the recording's time a tick plays, and how far a 5802 stream
// (or a recording whose pictures tell no moment) moves by the time played
// against the entry's duration, each position shown for its share of it,
// the last one too.
#pragma once

#include <cstdint>
#include <optional>

namespace shell {

// MPEG-4 groups play at their own rate: a frame a period of 1000 / fps
// milliseconds (a rate outside 1..30 counts as 30), times the slow factor.
struct Mpeg4Clock {
    uint32_t framesDue = 0;  // whole periods since the last mark; nothing else holds without one
    uint32_t nextStartTick = 0;
    uint32_t periodMs = 0;
};
Mpeg4Clock mpeg4Clock(uint32_t now, uint32_t playStartTick, int framesPerSecond, int32_t slowFactor);

// The frames a tick moves by: forward the larger of the speed's step and the
// frames due, backward the step (PlayDirection x SlowDirection x PlaySpeed).
int64_t mpeg4FramesToMove(int32_t step, uint32_t framesDue);

// The tick marks lie d milliseconds apart (d by the speed, and longer for
// slow NTSC pictures); a tick plays the time up to the nearer mark.
struct TickMark {
    uint32_t mark = 0;    // where the next tick measures from
    double playedMs = 0;  // of the recording's time, at the speed: from the last mark to this one
};
TickMark tickMark(uint32_t now, uint32_t playStartTick, int32_t playSpeed, int32_t slowFactor, bool slowNtscPictures);

struct TimedTickInput {
    uint32_t now = 0;
    uint32_t playStartTick = 0;
    int32_t playSpeed = 1;
    int32_t slowFactor = 1;
    bool slowNtscPictures = false;  // NTSC, rate table 0 and a picture gap of 1..999 ms
    // The positions the entry's duration spans: from the bar's minimum to its maximum.
    int32_t positionRange = 0;
    uint32_t entryDurationMs = 0;  // not 0
    double carry = 0;              // what the previous ticks played beyond whole positions
    // The positions from the one on show to the end of the entry in the
    // playing direction, both ends included: moving this far leaves the entry.
    int32_t positionsToEnd = 1;
};

struct TimedTickMove {
    int32_t positions = 0;  // to move in the playing direction
    double carry = 0;
    uint32_t nextStartTick = 0;
    // When the tick has played past the entry's last position (in the
    // playing direction), that position's own time included: the moment its
    // time ran out, where what plays next takes its time from.
    std::optional<uint32_t> endTick = std::nullopt;
};

TimedTickMove timedTickMove(const TimedTickInput& in);

}  // namespace shell
