/*
 * Picks the output by QUILLON_AUDIO: only the exact text "null" selects NullAudioOut; unset or any
 * other value gives QtAudioOut.
 */
#include "platform/audio/ChosenAudioOut.h"

#include <QByteArray>
#include <QtGlobal>

#include "platform/audio/NullAudioOut.h"
#include "platform/audio/QtAudioOut.h"

namespace platform {

std::unique_ptr<AudioOut> createAudioOut() {
    if (qgetenv("QUILLON_AUDIO") == "null") return std::make_unique<NullAudioOut>();
    return std::make_unique<QtAudioOut>();
}

}  // namespace platform
