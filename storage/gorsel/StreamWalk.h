// The walk along the chain of stream headers of a 5802 disk that turns it into
// recordings and alarms. It takes sectors from a callback, so the library
// entry reads the drive and tests and the fuzzer read memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "storage/records/IndexRecords.h"

namespace gorsel {

// The 512 bytes of a sector, valid until the next call; nullptr when the
// sector cannot be read. A walk reads millions of sectors: they are looked
// at where they lie, not copied.
using SectorSource = std::function<const uint8_t*(uint32_t lba)>;

inline constexpr uint32_t kMaxWalkHeaders = 4194304;
// A time step larger than this between two headers starts a new recording.
inline constexpr int64_t kMaxHeaderGapSeconds = 60;
// The recorder's data follow the signature sector; the chain is looked for
// there, this many sectors (32 MB) far, when nothing else names its start.
inline constexpr uint32_t kDataAreaFirstSector = 1;
inline constexpr uint32_t kFirstHeaderScanSectors = 65536;
// The walk reports its progress after every this many headers.
inline constexpr uint32_t kProgressEveryHeaders = 16384;

struct WalkProgress {
    uint32_t headers = 0;      // headers the walk has taken
    uint32_t sector = 0;       // the sector of the header taken last
    uint32_t diskSectors = 0;  // the bound of every sector the walk follows
};
// Returns false to stop the walk.
using ProgressReport = std::function<bool(const WalkProgress&)>;

struct WalkLimits {
    uint32_t maxHeaders = kMaxWalkHeaders;
    // Recordings and alarms kept; the walk counts those beyond and keeps
    // nothing of them, so its memory follows the caller's table, not the disk.
    size_t maxRows = SIZE_MAX;
    size_t maxAlarms = SIZE_MAX;
};

struct StreamListing {
    bool disk5802 = false;  // sector 0 could be read and carries the 5802 signature
    bool stopped = false;   // the progress report stopped the walk
    std::vector<TEntryRow5802> rows;
    std::vector<TAlarmRecord5802> alarms;
    uint32_t rowsLeftOut = 0;
    uint32_t alarmsLeftOut = 0;
};

// diskSectors bounds every sector the walk follows.
StreamListing walkStream(const SectorSource& sectors, uint32_t diskSectors, const WalkLimits& limits = {},
                         const ProgressReport& progress = {});

}  // namespace gorsel
