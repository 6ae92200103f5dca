// The audio player of the main form: the sound output of playback.
#include "shell/TMarlet.h"

void TMarlet::ResetAudioDevice() {
    // Only an open device has queued sound to drop.
    if (Audio.WaveOut == 0) return;
}
