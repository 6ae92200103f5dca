// The walk along the chain of stream headers of a 5802 disk that turns it into
// recordings and alarms. It reads sectors through a callback, so the library
// entry reads the drive and tests and the fuzzer read memory.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "storage/records/IndexRecords.h"

namespace gorsel {

// Reads one 512-byte sector; false when it cannot be read.
using SectorReader = std::function<bool(uint32_t lba, uint8_t* sector)>;

inline constexpr uint32_t kMaxWalkHeaders = 4194304;
// A time step larger than this between two headers starts a new recording.
inline constexpr int64_t kMaxHeaderGapSeconds = 60;

struct StreamListing {
    bool disk5802 = false;  // sector 0 could be read and carries the 5802 signature
    std::vector<TEntryRow5802> rows;
    std::vector<TAlarmRecord5802> alarms;
};

// diskSectors bounds every sector the walk follows; maxHeaders bounds its length.
StreamListing walkStream(const SectorReader& readSector, uint32_t diskSectors,
                         uint32_t maxHeaders = kMaxWalkHeaders);

}  // namespace gorsel
