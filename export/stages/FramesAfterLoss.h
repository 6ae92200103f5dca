// Where an AVI whose frames advance picture by picture puts the first
// picture after blocks of its range that could not be read. Their pictures
// are gone, and their count with them, so that picture goes where the time
// the recorder gave it says: its seconds after the first picture of the last
// second placed before the loss, at the stream's rate. Recorder times are
// whole seconds, so the place is exact when the loss ends on a second and
// otherwise less than a second early; it is never before the place the count
// of pictures gives, nor past the most frames the lost blocks could hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "storage/RecorderMoments.h"

namespace exporting {

class FramesAfterLoss {
public:
    // A block lost that could have held at most this many frames.
    void blockLost(int64_t mostFrames);
    // Before anything is placed: the second that started at the position,
    // which a picture after a loss at the range's start is placed against.
    void anchor(MomentSeconds second, int64_t position);
    // The next picture placed follows a loss.
    bool nextFollowsLoss() const { return lostFrames_ > 0; }

    // The position of the picture or group of the record (its time at byte
    // 12), which the count of pictures puts at `counted`, in a stream of
    // the rate; the record counts as placed there.
    int64_t place(int64_t counted, std::span<const uint8_t> record, int framesPerSecond);

private:
    struct SecondStart {
        MomentSeconds second;
        int64_t position;
    };
    std::optional<SecondStart> secondStart_;  // the first picture placed in the last second met
    int64_t lostFrames_ = 0;                  // not 0: the next picture placed follows a loss
};

}  // namespace exporting
