// An output that plays nothing and remembers every call in order: the
// program's output where there is no sound, and the tests' window on it.
#pragma once

#include <vector>

#include "platform/audio/AudioOut.h"

namespace platform {

class NullAudioOut : public AudioOut {
public:
    enum class CallKind { Open, Play, Reset, Close };
    struct Call {
        CallKind kind = CallKind::Open;
        int channels = 0;
        int samplesPerSecond = 0;
        QByteArray bytes{};  // the block of a Play call
    };

    bool open(int channels, int samplesPerSecond) override;
    bool play(const QByteArray& muLaw) override;
    bool reset() override;
    bool close() override;

    const std::vector<Call>& calls() const { return calls_; }
    void forgetCalls() { calls_.clear(); }
    // Stands in for a machine without an output device: every open fails.
    void refuseOpen(bool refuse) { refuseOpen_ = refuse; }

private:
    std::vector<Call> calls_;
    bool refuseOpen_ = false;
    bool open_ = false;
};

}  // namespace platform
