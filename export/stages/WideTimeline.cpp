/*
 * Converts recorder time values in milliseconds to AVI frame and sound-sample positions from a
 * base time, and shortens long gaps. framePosition must be called for each written picture in
 * order. Each call advances lastPosition_ and adds to shrunkFrames_, which soundAt and soundStart
 * subtract, so sound after a shortened gap moves back with the frames. The free functions estimate
 * a range's first time value and clip an audio record against what a track already holds.
 */
#include "export/stages/WideTimeline.h"

#include <algorithm>

namespace exporting {
namespace {

constexpr int64_t kLongestGapSeconds = 600;
constexpr int64_t kMillisecondsPerSecond = 1000;

// Rounds toward minus infinity, so that sound a fraction of a sample before
// the first frame does not start on it.
int64_t floorDivided(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return numerator % denominator != 0 && (numerator < 0) != (denominator < 0) ? quotient - 1 : quotient;
}

}  // namespace

WideTimeline::WideTimeline(int32_t baseTime, int frameRate, int sampleRate)
    : baseTime_(baseTime), frameRate_(std::max(frameRate, 1)), sampleRate_(std::max(sampleRate, 1)) {}

int64_t WideTimeline::longestGapFrames() const { return kLongestGapSeconds * frameRate_; }

int32_t WideTimeline::framePosition(int32_t time) {
    // For example, with base 0 and 50 frames a second, time 1500 gives frame 75 before any shrink.
    int64_t position = (int64_t(time) - baseTime_) * frameRate_ / kMillisecondsPerSecond - shrunkFrames_;
    if (position - lastPosition_ > longestGapFrames()) {
        // A jump beyond 600 seconds of frames (30000 at 50 a second) is cut to exactly that, and
        // the excess is subtracted from every later time.
        shrunkFrames_ += position - lastPosition_ - longestGapFrames();
        position = lastPosition_ + longestGapFrames();
    }
    // Each picture gets a frame after the previous one, even when its time is equal or earlier;
    // the first picture cannot go below 0.
    const int64_t earliest = started_ ? lastPosition_ + 1 : 0;
    started_ = true;
    lastPosition_ = std::min<int64_t>(std::max(position, earliest), INT32_MAX);
    return int32_t(lastPosition_);
}

int64_t WideTimeline::soundAt(int32_t time) const {
    const int64_t frameMilliseconds = (int64_t(time) - baseTime_) * frameRate_ - shrunkFrames_ * kMillisecondsPerSecond;
    // Frame time is scaled to samples with floor division. For example, at 50 frames a second and
    // 8000 Hz, a time 20 ms past the base gives 20 * 50 * 8000 / 50000 = 160.
    return floorDivided(frameMilliseconds * sampleRate_, kMillisecondsPerSecond * frameRate_);
}

int64_t WideTimeline::soundStart(int32_t time) const {
    // The cap lies ten minutes of frames past the last frame, converted to samples.
    return std::min(soundAt(time), (lastPosition_ + longestGapFrames()) * sampleRate_ / frameRate_);
}

int32_t timeAtRangeStart(int32_t timeMs, MomentSeconds pictureSecond, MomentSeconds rangeStart) {
    // A range start after the picture, or one further back than any time
    // value reaches, says nothing.
    const int64_t seconds = pictureSecond.value - rangeStart.value;
    if (seconds < 0 || seconds > int64_t(INT32_MAX) / kMillisecondsPerSecond) return timeMs;
    // For example, 2750 ms on a picture 2 seconds after the range start gives (2 - 2) * 1000 = 0,
    // the start of the second two seconds earlier.
    const int64_t start = (floorDivided(timeMs, kMillisecondsPerSecond) - seconds) * kMillisecondsPerSecond;
    if (start < INT32_MIN) return timeMs;
    return int32_t(start);
}

SoundPlacement placeSound(int64_t written, int64_t start, size_t bytes, std::optional<int64_t> end) {
    const int64_t from = std::max(start, written);
    // For example, with written 100, start 80, 50 bytes and no end: from is 100 and to is 130, so
    // silence is 0, skip is 20 and take is 30.
    const int64_t to = std::min(start + int64_t(bytes), end.value_or(INT64_MAX));
    if (to <= from) return {};
    return {.silence = from - written, .skip = size_t(from - start), .take = size_t(to - from)};
}

}  // namespace exporting
