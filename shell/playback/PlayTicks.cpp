#include "shell/playback/PlayTicks.h"

#include <algorithm>
#include <cmath>

namespace shell {
namespace {

constexpr int kDefaultFramesPerSecond = 30;
constexpr int64_t kPositionsPerBlock = 300;
// Shares of a position add up in binary fractions: ten ticks of three
// tenths may come to a hair less than three. A position that short of
// whole counts as whole, so that it shows at its own moment.
constexpr double kRoundingSlack = 1e-9;

}  // namespace

// Forward play takes the larger of the speed and the frames due, backward
// play the speed. A frame spans 300 / (frames x groups) positions, and at
// least one in the playing direction. Past either end of the group the
// wanted frame holds at the frame count and the position jumps over the rest
// of the group's span; that rest is at least one position, so playback
// never stands still on it. Without frames or groups the position moves by
// the step.
Mpeg4TickMove mpeg4TickMove(const Mpeg4TickInput& in) {
    Mpeg4TickMove move;
    const int fps = in.framesPerSecond < 1 || in.framesPerSecond > kDefaultFramesPerSecond ? kDefaultFramesPerSecond
                                                                                           : in.framesPerSecond;
    const uint32_t period = uint32_t(1000 / fps) * uint32_t(in.slowFactor < 1 ? 1 : in.slowFactor);
    const uint32_t elapsed = in.now - in.playStartTick;
    if (elapsed < period) return move;
    move.due = true;
    const uint32_t due = elapsed / period;
    move.nextStartTick = in.playStartTick + due * period;

    const int64_t wanted = uint32_t(in.step) < due ? int64_t(in.wantedFrame) + due : int64_t(in.wantedFrame) + in.step;
    const int64_t frames = in.frameCount;
    const int64_t groups = in.groupCount;
    if (frames == 0 || groups == 0) {
        move.wantedFrame = in.wantedFrame;
        move.positionDelta = in.step;
        return move;
    }
    if (wanted < 0 || wanted > frames) {
        move.wantedFrame = int32_t(frames);
        const int64_t rest = (kPositionsPerBlock - frames * groups) / groups;
        move.positionDelta = int32_t((rest < 1 ? 1 : rest) * in.step);
        return move;
    }
    move.wantedFrame = int32_t(wanted);
    const int64_t perFrame = kPositionsPerBlock / (frames * groups) * in.step;
    move.positionDelta = int32_t(perFrame != 0 ? perFrame : (in.step < 0 ? -1 : 1));
    return move;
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
