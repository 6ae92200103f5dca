#include "shell/playback/StepMath.h"

namespace shell {
namespace {

constexpr uint32_t kPositionsPerBlock = 300;

// A block lists at most 300 items; a count beyond it, like none at all,
// leaves no picture span to step by, and an MPEG-4 group without frames
// none to step through: such steps move one position.
bool stepsByOnePosition(const StepInput& in) {
    if (in.itemCount == 0 || in.itemCount > kPositionsPerBlock) return true;
    return in.kind == StepKind::Mpeg4Frames && in.frameCount == 0;
}

StepResult onePositionBack(const StepInput& in) {
    return {.position = in.position > 0 ? in.position - 1 : in.position, .wantedFrame = in.wantedFrame};
}

StepResult onePositionForward(const StepInput& in) {
    return {.position = in.maximum - in.position >= 2 ? in.position + 1 : in.position, .wantedFrame = in.wantedFrame};
}

// The frame before: within the picture's span one frame back (not below
// frame 1); stepping into the previous picture's span asks for its last frame.
StepResult mpeg4FrameBack(const StepInput& in) {
    const int32_t frameSpan = int32_t(kPositionsPerBlock / (in.frameCount * in.itemCount));
    const int32_t pictureSpan = int32_t(kPositionsPerBlock / in.itemCount);
    StepResult result{.position = in.position - frameSpan, .wantedFrame = in.wantedFrame};
    if (frameSpan > in.position) {
        result.position = 0;
        result.wantedFrame = 0;
    }
    if (in.position / pictureSpan != result.position / pictureSpan) {
        result.wantedFrame = int32_t(in.frameCount);
    } else if (result.wantedFrame > 1) {
        --result.wantedFrame;
    }
    return result;
}

StepResult mpeg4FrameForward(const StepInput& in) {
    StepResult result{.position = in.position,
                      .wantedFrame = int64_t(in.wantedFrame) < int64_t(in.frameCount) ? in.wantedFrame + 1 : 0};
    const int32_t frameSpan = int32_t(kPositionsPerBlock / (in.frameCount * in.itemCount));
    result.position = frameSpan < in.maximum - in.position ? in.position + frameSpan : in.maximum;
    return result;
}

}  // namespace

StepResult stepBackward(const StepInput& in) {
    if (in.position < 2) return {.position = 0, .wantedFrame = in.wantedFrame};
    if (in.kind == StepKind::TwoPositions) return {.position = in.position - 2, .wantedFrame = in.wantedFrame};
    if (stepsByOnePosition(in)) return onePositionBack(in);
    if (in.kind == StepKind::Mpeg4Frames) return mpeg4FrameBack(in);
    const int32_t pictureSpan = int32_t(kPositionsPerBlock / in.itemCount);
    if (in.position - pictureSpan >= 0) return {.position = in.position - pictureSpan, .wantedFrame = in.wantedFrame};
    return {.position = 0, .wantedFrame = 0};
}

StepResult stepForward(const StepInput& in) {
    if (in.position > in.maximum - 2) return {.position = in.maximum, .wantedFrame = in.wantedFrame};
    if (in.kind == StepKind::TwoPositions) return {.position = in.position + 2, .wantedFrame = in.wantedFrame};
    if (stepsByOnePosition(in)) return onePositionForward(in);
    if (in.kind == StepKind::Mpeg4Frames) return mpeg4FrameForward(in);
    const int32_t pictureSpan = int32_t(kPositionsPerBlock / in.itemCount);
    return {.position = pictureSpan < in.maximum - in.position ? in.position + pictureSpan : in.maximum,
            .wantedFrame = in.wantedFrame};
}

}  // namespace shell
