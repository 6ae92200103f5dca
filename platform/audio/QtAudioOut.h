// Sound through Qt Multimedia: the default output device, 16-bit samples
// decoded from the block's mu-law bytes (the sink takes no mu-law itself).
#pragma once

#include <QBuffer>

#include <memory>

#include "platform/audio/AudioOut.h"

class QAudioSink;

namespace platform {

class QtAudioOut : public AudioOut {
public:
    QtAudioOut();
    ~QtAudioOut() override;

    bool open(int channels, int samplesPerSecond) override;
    bool play(const QByteArray& muLaw) override;
    bool reset() override;
    bool close() override;

private:
    std::unique_ptr<QAudioSink> sink_;
    // The decoded block the sink pulls from; it lives until the next block or close.
    QBuffer samples_;
};

}  // namespace platform
