// The entry ring shared by the default and the wide index: which slots an
// area holds, and the bulk read that copies them out in ring order.
#pragma once

#include <cstdint>
#include <span>

class SectorReader;

namespace entryring {

// The rows of an area: count slots from tail on, in ring order (slot 3000 is
// followed by slot 0).
struct RingRows {
    uint32_t tail = 0;
    uint32_t count = 0;
};

// The rows between tail and head; an implausible head or tail (above 3001) gives none.
RingRows rowsBetween(uint32_t head, uint32_t tail);

// Copies the rows (rowBytes each, 512 / rowBytes to a sector, the ring starting at
// ringStart) into out, in one read per contiguous run of slots, as many as out has
// room for. Returns the number of rows delivered; a read that fails or comes back
// short ends the copy at the last whole row it delivered.
uint32_t readRows(SectorReader& sectors, uint32_t ringStart, uint32_t rowBytes, RingRows rows,
                  std::span<uint8_t> out);

}  // namespace entryring
