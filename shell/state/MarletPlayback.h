// How playback runs: speed, direction, pause, the tick guard and the clock
// mark the tick measures from. Written by the play controls of the main form
// (the Transport of shell/playback/).
#pragma once

#include <cstdint>
#include <optional>

struct MarletPlayback {
    int32_t PlaySpeed = 1;      // fast factor 1..32
    int32_t SlowFactor = 1;     // slow divisor 1..32
    int32_t PlayDirection = 1;  // +1 forward, -1 backward
    int32_t SlowDirection = 1;  // +1 slow forward, -1 slow backward
    uint8_t Paused = 0;         // 1 after the Play button paused playback
    uint8_t InTick = 0;         // 1 while a play tick runs
    uint32_t PlayStartTick = 0;  // millisecond clock at the last tick mark
    int32_t LastPictureGap = 0;  // milliseconds between the current wide picture and the next
    uint8_t FastButtonDown = 0;  // the mouse went down on btnFast; the next btnSlow release clears it
    uint8_t SlowButtonDown = 0;  // the mouse went down on btnSlow; the next btnFast release clears it
    // The part of a position that the JPEG ticks have played but not yet
    // moved the position bar by; carried so that slow advances add up.
    double advanceCarry = 0;
    // Pictures that play at their recorded moments: the moment of the
    // recording's clock the ticks have played up to, and the position they
    // left the bar at; none until a tick takes it from the picture on show.
    std::optional<double> playedMoment = std::nullopt;
    int32_t playedPosition = 0;
};
