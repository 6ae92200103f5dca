/*
 * Plays each block's audio through the platform output. playBlock stores the block in the shared
 * MarletAudio state, reopens the device with the source's format and starts it. resetDevice and
 * release close the device and clear WaveOut, the flag all three use to tell whether a device is
 * open.
 */
#include "shell/playback/AudioPlayer.h"

namespace shell {

AudioPlayer::AudioPlayer(MarletAudio& state, std::unique_ptr<platform::AudioOut> out)
    : state_(state), out_(std::move(out)) {}

// The output gets its own reference to the block, so the next block may
// replace AudioBuffer while this one still sounds.
int AudioPlayer::playBlock(int length, const QByteArray& stream, bool normalForward, const AudioSource& source) {
    const bool lengthFits = length >= 1 && length <= stream.size();
    // A length outside the stream leaves AudioBuffer empty, so a later release reports
    // NothingPlayed instead of touching the device.
    state_.AudioBuffer = stream.left(lengthFits ? length : 0);
    if (!lengthFits) return -1;
    if (!normalForward) return 0;
    const std::optional<AudioFormat> format = audioFormatFor(source);
    if (!format) return -1;
    // The device left open by the previous block is reset and closed first, because each block
    // opens it with its own format.
    if (state_.WaveOut != 0) resetDevice();
    if (!out_->open(format->channels, format->samplesPerSecond)) return -1;
    state_.WaveOut = 1;
    // A failed start closes the device again, so WaveOut never claims an open device that is not
    // playing.
    if (!out_->play(state_.AudioBuffer)) {
        resetDevice();
        return -1;
    }
    return 0;
}

void AudioPlayer::resetDevice() {
    out_->reset();
    out_->close();
    state_.WaveOut = 0;
}

AudioPlayer::Release AudioPlayer::release() {
    if (state_.AudioBuffer.isEmpty()) return Release::NothingPlayed;
    if (state_.WaveOut == 0) return Release::Done;
    if (!out_->reset()) return Release::ResetFailed;
    if (!out_->close()) return Release::CloseFailed;
    state_.WaveOut = 0;
    return Release::Done;
}

}  // namespace shell
