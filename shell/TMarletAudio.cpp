// The audio player of the main form: the sound output of playback.
#include "shell/TMarlet.h"

void TMarlet::ResetAudioDevice() {
    // Only an open device has queued sound to drop.
    if (Audio.WaveOut == 0) return;
}

int TMarlet::PlayAudioBlock(int length, const QByteArray& stream) {
    const int kept = length < 0 ? 0 : (length < stream.size() ? length : static_cast<int>(stream.size()));
    Audio.AudioBuffer = stream.left(kept);
    return 0;
}
