// The sound output of playback. Written by the audio player of the main form
// (shell/TMarletAudio.cpp).
#pragma once

#include <QByteArray>

#include <cstdint>

struct MarletAudio {
    uintptr_t WaveOut = 0;  // open audio device, 0 when closed
    QByteArray AudioBuffer;  // the audio part handed to the player last
};
