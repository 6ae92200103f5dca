// The low-space rule over a free-space probe.
#include "export/avi/FreeSpaceCheck.h"

#include "platform/FreeSpace.h"

namespace exporting {

FreeSpaceProbe systemFreeSpace() { return platform::freeSpaceBytes; }

bool spaceExhausted(const FreeSpaceProbe& probe, const std::string& folder) {
    const std::optional<uint64_t> free = probe(folder);
    return free && *free / kSpaceUnitBytes < kLowSpaceUnits;
}

}  // namespace exporting
