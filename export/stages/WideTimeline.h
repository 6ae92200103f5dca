// Where the items of a wide-format recording lie in its AVI export: a
// picture's frame at the stream's rate and an audio record's first sample at
// the sound's rate, both from the items' time values (milliseconds) against
// the first written picture's, so that pictures and sound keep the times
// they were recorded at. A gap longer than ten minutes between pictures
// shrinks to ten minutes, for the sound behind it as for the frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "storage/RecorderMoments.h"

namespace exporting {

class WideTimeline {
public:
    WideTimeline(int32_t baseTime, int frameRate, int sampleRate);

    // The frame of the next written picture, from the base time on (never
    // before 0); a time not after the last written picture's frame takes
    // the next frame.
    int32_t framePosition(int32_t time);

    // The sample at which sound recorded at the time plays: before the
    // first frame's time it is negative; a time more than ten minutes past
    // the last frame starts ten minutes after it.
    int64_t soundStart(int32_t time) const;
    // The same without that bound, for where the range's sound ends.
    int64_t soundAt(int32_t time) const;

private:
    int64_t longestGapFrames() const;

    int32_t baseTime_;
    int64_t frameRate_;
    int64_t sampleRate_;
    bool started_ = false;
    int64_t shrunkFrames_ = 0;  // left out of the gaps longer than ten minutes
    int64_t lastPosition_ = 0;
};

// The time value a camera's first picture of a range had, when the blocks
// of the range before its first picture read were lost: time values count
// milliseconds from a whole second of the recorder's clock, and the first
// picture read lies as many seconds after the range's start as its record's
// time says, so the range's first picture is taken to open the second the
// range began in. Never after the picture read's own value.
int32_t timeAtRangeStart(int32_t timeMs, MomentSeconds pictureSecond, MomentSeconds rangeStart);

// What a sound track takes of an audio record of `bytes` samples whose first
// sample lies at `start`, when the track holds `written` samples and ends at
// `end` (none: it takes everything from its start on): silence up to the
// record's start, then `take` samples from sample `skip` of the record. What
// lies before the track's start or what it already holds (an earlier
// record's sound: each record keeps its own time) and what lies past its end
// is left out.
struct SoundPlacement {
    int64_t silence = 0;
    size_t skip = 0;
    size_t take = 0;
};
SoundPlacement placeSound(int64_t written, int64_t start, size_t bytes, std::optional<int64_t> end);

}  // namespace exporting
