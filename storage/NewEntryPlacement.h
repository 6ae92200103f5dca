// Where a recording file written back onto a default-format disk goes: the
// next whole block after the disk's last listed recording, or the start of
// area 1 on a disk without recordings. A place that would overwrite a listed
// recording (after the ring has wrapped, the next block is an old one) or
// that follows a recording of area 2 is refused.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "storage/TNoxTool.h"

enum class NewEntryRefusal {
    AreaUnknown,     // the disk's index was not found: no area start to begin at
    LastRowInArea2,  // the last listed recording lies in area 2, where a copy may not go
    Overlaps,        // the file would overwrite a listed recording
    NoRoom,          // the next block lies beyond what a sector number reaches
};

struct NewEntryArea {
    TDriveArea area;
    uint32_t dataStart = 0;  // TNoxTool::area1DataStart; 0 when unknown
};

// rows: the first rowCount rows of the entry table (all recording types);
// fileSectors: the file's length in sectors. The first sector to copy to, or
// why none.
std::variant<uint32_t, NewEntryRefusal> placeNewEntry(std::span<const uint8_t> entryTable, int32_t rowCount,
                                                      const NewEntryArea& where, uint64_t fileSectors);
