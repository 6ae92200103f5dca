/*
 * Records each call with its arguments in calls_ and tracks an open flag: open succeeds unless
 * refuseOpen was set, play succeeds only after a successful open and before close, and reset and
 * close always return true.
 */
#include "platform/audio/NullAudioOut.h"

namespace platform {

bool NullAudioOut::open(int channels, int samplesPerSecond) {
    calls_.push_back({.kind = CallKind::Open, .channels = channels, .samplesPerSecond = samplesPerSecond});
    open_ = !refuseOpen_;
    return open_;
}

bool NullAudioOut::play(const QByteArray& muLaw) {
    calls_.push_back({.kind = CallKind::Play, .bytes = muLaw});
    return open_;
}

bool NullAudioOut::reset() {
    calls_.push_back({.kind = CallKind::Reset});
    return true;
}

bool NullAudioOut::close() {
    calls_.push_back({.kind = CallKind::Close});
    open_ = false;
    return true;
}

}  // namespace platform
