// Where the next 2 MB block of a data area goes. Blocks follow each other from
// the start of the data area, and writing wraps to that start when a block
// would pass its end, as a recorder overwrites its oldest recordings.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "storage/records/BlockRecords.h"

namespace mediawriter {

struct BlockCursor {
    uint32_t next = 0;
    uint32_t dataStart = 0;
    uint32_t end = 0xFFFFFFFF;  // first sector past the data area

    uint32_t take() {
        constexpr uint32_t kBlock = records::kBlockSectors;
        if (dataStart > end || end - dataStart < kBlock) throw std::runtime_error("data area holds no block");
        if (next < dataStart || next > end - kBlock) next = dataStart;
        const uint32_t sector = next;
        next += kBlock;
        return sector;
    }
};

}  // namespace mediawriter
