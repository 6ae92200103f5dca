// The audio player: one block's mu-law audio part at a time through the
// sound output, only while playback runs forward at normal speed. It keeps
// the player's state (the open device, the last block handed to it) in the
// main form's MarletAudio.
#pragma once

#include <QByteArray>

#include <memory>

#include "platform/audio/AudioOut.h"
#include "shell/state/MarletAudio.h"
#include "storage/AudioFormats.h"

namespace shell {

class AudioPlayer {
public:
    AudioPlayer(MarletAudio& state, std::unique_ptr<platform::AudioOut> out);

    // Keeps the first length bytes of the stream as the current block and,
    // when normalForward (the timer runs forward at normal speed), plays it
    // on a freshly opened device. -1 when the block cannot be played (a
    // length outside 1 to the stream's size, a format no output plays, an
    // output that cannot be opened or started), 0 otherwise.
    int playBlock(int length, const QByteArray& stream, bool normalForward, const AudioSource& source);
    // Stops the sound and closes the device; the device counts as closed afterwards.
    void resetDevice();

    enum class Release { Done, NothingPlayed, ResetFailed, CloseFailed };
    // The release at shutdown.
    Release release();

    platform::AudioOut& out() { return *out_; }

private:
    MarletAudio& state_;
    std::unique_ptr<platform::AudioOut> out_;
};

}  // namespace shell
