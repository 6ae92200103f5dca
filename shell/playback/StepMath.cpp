/*
 * Finds which bar positions show the picture on show, and where the pictures before and after it
 * start, by asking a callback what each position shows. Single steps then move to one of those
 * neighbours. MPEG-4 frame steps treat that same run of positions as the group and share its
 * positions among the group's frames.
 */
#include "shell/playback/StepMath.h"

#include <algorithm>

namespace shell {
namespace {

// The last position, from `from` (which shows `picture`) in the direction
// (+1 or -1) up to the bound, of those that show `picture` in a row.
int32_t runEnd(int32_t from, int32_t direction, int32_t bound, const std::optional<ShownPictures>& picture,
               const PictureAt& pictureAt) {
    int32_t at = from;
    while ((direction > 0 ? at < bound : at > bound) && pictureAt(at + direction) == picture) at += direction;
    return at;
}

// A frame count of 0 counts as one frame, and the cap keeps the count within int32_t.
int32_t framesOf(uint32_t frameCount) { return int32_t(std::clamp<uint32_t>(frameCount, 1, INT32_MAX)); }

}  // namespace

PictureNeighbours neighboursOf(int32_t position, int32_t minimum, int32_t maximum, const PictureAt& pictureAt) {
    // A maximum below the minimum collapses the range to the minimum.
    maximum = std::max(minimum, maximum);
    position = std::clamp(position, minimum, maximum);
    const std::optional<ShownPictures> shown = pictureAt(position);
    PictureNeighbours around;
    around.first = runEnd(position, -1, minimum, shown, pictureAt);
    around.last = runEnd(position, 1, maximum, shown, pictureAt);
    // A next picture exists only if the position just past the run shows one.
    if (around.last < maximum && pictureAt(around.last + 1)) around.next = around.last + 1;
    if (around.first > minimum) {
        if (const std::optional<ShownPictures> before = pictureAt(around.first - 1)) {
            // The previous picture's first position is found by walking back from the position
            // just before the run.
            around.previous = runEnd(around.first - 1, -1, minimum, before, pictureAt);
        }
    }
    return around;
}

int32_t pictureStep(const PictureNeighbours& around, bool forward) {
    return forward ? around.next.value_or(around.last) : around.previous.value_or(around.first);
}

int32_t framePosition(const PictureNeighbours& group, int32_t frame, uint32_t frameCount) {
    const int64_t frames = framesOf(frameCount);
    const int64_t span = int64_t(group.last) - group.first + 1;
    const int64_t index = std::clamp<int64_t>(frame, 1, frames) - 1;
    // For example, with first 10, last 19 and 4 frames the span is 10, so frame 3 lands at 10 +
    // 2*10/4 = 15.
    return int32_t(group.first + index * span / frames);
}

// Past the group's last frame comes the next group, which the decoding enters at its first.
FrameStep frameStepForward(const FrameStepInput& in) {
    const int32_t frames = framesOf(in.frameCount);
    const int32_t frame = std::clamp(in.frame, 1, frames);
    if (frame < frames) return {.position = framePosition(in.group, frame + 1, in.frameCount), .frame = frame + 1};
    if (in.group.next) return {.position = *in.group.next, .frame = 1};
    // At the last group's last frame the step stays put.
    return {.position = in.group.last, .frame = frame};
}

FrameStep frameStepBackward(const FrameStepInput& in) {
    const int32_t frames = framesOf(in.frameCount);
    const int32_t frame = std::clamp(in.frame, 1, frames);
    if (frame > 1) return {.position = framePosition(in.group, frame - 1, in.frameCount), .frame = frame - 1};
    // The previous group is entered at its first position, since its last frame's position is
    // known only once the group is read.
    if (in.group.previous) return {.position = *in.group.previous, .frame = 1, .groupsLastFrame = true};
    return {.position = in.group.first, .frame = 1};
}

}  // namespace shell
