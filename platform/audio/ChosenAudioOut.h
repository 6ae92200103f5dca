// The sound output the environment asks for. It knows every output, so it
// stands apart from the AudioOut interface, which knows none.
#pragma once

#include <memory>

#include "platform/audio/AudioOut.h"

namespace platform {

// NullAudioOut when QUILLON_AUDIO is "null", QtAudioOut otherwise.
std::unique_ptr<AudioOut> createAudioOut();

}  // namespace platform
