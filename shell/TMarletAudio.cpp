// The audio entry points that the picture fetch and the MPEG-4 decoding
// call. The block of the current picture is kept here; the sound output
// itself joins with the audio player.
#include "shell/TMarlet.h"

void TMarlet::ResetAudioDevice() {
    // No output device is opened on this side yet, so there is nothing to reset.
}

int TMarlet::PlayAudioBlock(int length, const QByteArray& stream) {
    const int kept = length < 0 ? 0 : (length < stream.size() ? length : static_cast<int>(stream.size()));
    AudioBuffer = stream.left(kept);
    return 0;
}
