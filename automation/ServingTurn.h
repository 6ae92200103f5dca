// One copy of the program serves a session bus at a time. A copy that ends
// gives up the automation name before it closes anything, so the bus starts
// the next copy for the next call at once; the next copy waits for its turn
// until the copy before it has closed its forms and let go of its drives.
#pragma once

#include <chrono>

#include "platform/ExclusiveLock.h"

namespace automation {

// How long a copy waits for the copy before it: an ending copy closes in far
// less, and a copy that waits longer serves anyway, within the 25 seconds a
// client waits for its answer by default.
inline constexpr std::chrono::milliseconds kServingTurnPatience{10000};

// This copy's turn on the session bus, held while the lock lives. The wait is
// only for a copy that may take the name: while another copy owns it, the
// turn is taken only if it is free. Without a session bus no turn is held.
platform::ExclusiveLock waitForServingTurn(std::chrono::milliseconds patience = kServingTurnPatience);

}  // namespace automation
