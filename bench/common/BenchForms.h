// The viewer's forms as a benchmark drives them: started over a disk image as
// the form tests start them (tests/shell/FormOnMedia), and the recordings
// chosen as the operator clicks them.
#pragma once

#include <cstdint>

#include "tests/shell/FormOnMedia.h"

namespace benchforms {

// Clicks the disk list's rows until one shows the recording that starts at
// the sector; its list row, -1 when no row does.
int clickRecording(TMarlet& m, uint32_t firstSector);

}  // namespace benchforms
