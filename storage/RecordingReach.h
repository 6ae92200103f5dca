// How far a wide recording's own blocks reach into what its row claims. A
// damaged row can claim far more than the recorder wrote: up to the last
// sector a 32-bit address names, past the drive's end, over empty blocks or
// over another recording's. The position bars (the main form's and the export
// dialog's), the fetch's walks and the dialog's searches over the recording's
// blocks keep to what the blocks hold, so a claim costs nothing.
#pragma once

#include <cstdint>

#include "storage/records/RecTime.h"

class SectorReader;

// Blocks that hold none of a recording, in a row, after which it has ended
// (or a walk looking for its next picture gives up): 128 MB, more than any
// damaged stretch of a disk that still holds the recording behind it, and
// few enough reads to end a claim of terabytes at once.
inline constexpr uint32_t kLongestLostBlockRun = 64;

struct WideRowClaim {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0;
    TRecTime start{};  // the row's times
    TRecTime end{};
};

// The number of 2 MB blocks from the row's first that hold the recording, at
// least one. A block is the recording's own when its header lists pictures
// and, where the times can be told, it starts within the row's times. Every
// block the row claims that lies on the drive counts when the last of them is
// the recording's own, which costs one header read; otherwise the blocks are
// followed from the first, up to the last own block before a run of
// kLongestLostBlockRun that are not.
uint32_t wideBlocksPresent(SectorReader& sectors, const WideRowClaim& claim);

// The row's last sector, cut back to the last sector of the blocks present;
// a row whose last sector lies before its first claims up to the last sector
// a 32-bit address names, and the answer never lies past it.
uint32_t wideLastSectorPresent(SectorReader& sectors, const WideRowClaim& claim);
