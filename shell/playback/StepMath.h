// The single steps of the step images: where one picture (or MPEG-4 frame)
// back or forward lies on the position bar, and which frame of the group
// the MPEG-4 decoding is to show there.
#pragma once

#include <cstdint>

namespace shell {

enum class StepKind {
    TwoPositions,  // Disk Mode on a wide or 5802 disk
    Mpeg4Frames,   // recording format 8
    Pictures,      // everything else: the pictures of the block
};

struct StepInput {
    StepKind kind = StepKind::Pictures;
    int32_t position = 0;     // P
    int32_t maximum = 0;      // M
    uint32_t itemCount = 0;   // n: pictures (or MPEG-4 groups) in the block
    uint32_t frameCount = 0;  // f: frames of an MPEG-4 group
    int32_t wantedFrame = 0;
};

struct StepResult {
    int32_t position = 0;
    int32_t wantedFrame = 0;
};

StepResult stepBackward(const StepInput& in);
StepResult stepForward(const StepInput& in);

}  // namespace shell
