// The sound output of playback: 8-bit mu-law blocks played once each, one
// block at a time. The program plays through Qt Multimedia (QtAudioOut);
// NullAudioOut plays nothing and keeps a record of what it was asked, for
// tests and machines without sound (ChosenAudioOut.h picks one).
#pragma once

#include <QByteArray>

namespace platform {

class AudioOut {
public:
    virtual ~AudioOut() = default;

    // Opens the default output for mu-law samples at the rate; false when
    // there is no output device or it refuses the format.
    virtual bool open(int channels, int samplesPerSecond) = 0;
    // Starts the block; the output keeps its own reference to the bytes, so
    // the caller may drop or replace its copy at once. False when nothing
    // could be started.
    virtual bool play(const QByteArray& muLaw) = 0;
    // Stops the sound at once; false when the output reports an error.
    virtual bool reset() = 0;
    // Closes the device; false when the output reports an error.
    virtual bool close() = 0;
};

}  // namespace platform
