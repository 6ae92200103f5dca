// The sound output of playback. Written by the audio player of the main form
// (shell/playback/AudioPlayer, reached through shell/TMarletAudio.cpp).
#pragma once

#include <QByteArray>

#include <cstdint>

struct MarletAudio {
    uintptr_t WaveOut = 0;   // 1 while the output device is open, 0 when closed
    QByteArray AudioBuffer;  // the audio part handed to the player last
};
