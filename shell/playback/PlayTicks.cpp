#include "shell/playback/PlayTicks.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

constexpr int kDefaultFramesPerSecond = 30;
// Shares of a position add up in binary fractions: ten ticks of three
// tenths may come to a hair less than three. A position that short of
// whole counts as whole, so that it shows at its own moment.
constexpr double kRoundingSlack = 1e-9;

}  // namespace

Mpeg4Clock mpeg4Clock(uint32_t now, uint32_t playStartTick, int framesPerSecond, int32_t slowFactor) {
    const int fps =
        framesPerSecond < 1 || framesPerSecond > kDefaultFramesPerSecond ? kDefaultFramesPerSecond : framesPerSecond;
    Mpeg4Clock clock;
    clock.periodMs = uint32_t(1000 / fps) * uint32_t(slowFactor < 1 ? 1 : slowFactor);
    clock.framesDue = (now - playStartTick) / clock.periodMs;
    clock.nextStartTick = playStartTick + clock.framesDue * clock.periodMs;
    return clock;
}

int64_t mpeg4FramesToMove(int32_t step, uint32_t framesDue) {
    return step > 0 ? std::max<int64_t>(step, framesDue) : step;
}

// The tick plays the time up to the nearer mark and moves PlayStartTick
// there, so no millisecond is played twice or lost.
TickMark tickMark(uint32_t now, uint32_t playStartTick, int32_t playSpeed, int32_t slowFactor, bool slowNtscPictures) {
    const int32_t speed = playSpeed < 1 ? 1 : playSpeed;
    const int32_t slow = slowFactor < 1 ? 1 : slowFactor;
    uint32_t d = uint32_t((slowNtscPictures ? 200 : 20) * slow / speed);
    if (d == 0) d = 1;
    const uint32_t sinceStart = now - playStartTick;
    uint32_t marks = sinceStart / d;
    uint32_t mark = playStartTick + marks * d;
    if (mark + d - now < now - mark) {
        ++marks;
        mark += d;
    }
    return {.mark = mark, .playedMs = double(mark - playStartTick) * speed / slow};
}

// The share of a position that does not make a whole one is carried to the
// next tick. The positions share the entry's duration from the first to the
// last, and the last is shown for a share of its own: the entry ends one
// share after it is reached.
TimedTickMove timedTickMove(const TimedTickInput& in) {
    const int32_t speed = in.playSpeed < 1 ? 1 : in.playSpeed;
    const int32_t slow = in.slowFactor < 1 ? 1 : in.slowFactor;
    const TickMark mark = tickMark(in.now, in.playStartTick, in.playSpeed, in.slowFactor, in.slowNtscPictures);
    const double exact = mark.playedMs * in.positionRange / in.entryDurationMs + in.carry;
    TimedTickMove move;
    move.positions = int32_t(std::trunc(exact + kRoundingSlack));
    move.carry = exact - move.positions;
    move.nextStartTick = mark.mark;
    if (in.positionRange <= 0) {
        // One position has no share of the time to keep: the entry ends.
        move.endTick = mark.mark;
    } else if (move.positions >= in.positionsToEnd) {
        const double toEnd = (in.positionsToEnd - in.carry) * in.entryDurationMs / in.positionRange * slow / speed;
        move.endTick =
            in.playStartTick + uint32_t(std::clamp<int64_t>(std::llround(toEnd), 0, mark.mark - in.playStartTick));
    }
    return move;
}

}  // namespace shell
