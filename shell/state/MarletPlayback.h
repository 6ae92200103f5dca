// How playback runs: speed, direction, pause and the tick guard. Written by
// the play controls of the main form.
#pragma once

#include <cstdint>

struct MarletPlayback {
    int32_t PlaySpeed = 1;      // fast factor 1..32
    int32_t SlowFactor = 1;     // slow divisor 1..32
    int32_t PlayDirection = 1;  // +1 forward, -1 backward
    int32_t SlowDirection = 1;  // +1 slow forward, -1 slow backward
    uint8_t Paused = 0;
    uint8_t InTick = 0;  // 1 while a play tick runs
    int32_t LastPictureGap = 0;  // milliseconds between the current wide picture and the next
};
