// Writes an area's entry index: the index header and the rows in the ring
// form (head and tail in the header) or, for default-format areas, the
// slot-table form (head and tail marked, rows found by tag and sequence
// number, a primary copy of the ring and a mirror).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "storage/records/IndexRecords.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

enum class IndexForm { Ring, SlotTable };

// A slot of the primary copy that a torn write left damaged; the mirror keeps
// the row whole. Each field given is written over the row's.
struct DamagedSlot {
    uint32_t slot = 0;
    bool tagLost = true;  // the "ENTR" tag is gone
    std::optional<uint16_t> endYear = std::nullopt;
    std::optional<uint32_t> firstSector = std::nullopt;
};

struct IndexLayout {
    IndexForm form = IndexForm::Ring;
    // The slot of the oldest row; the rows follow in ring order (slot 3000 is
    // followed by slot 0), so a first slot near the end gives a wrapped ring.
    uint32_t firstSlot = 0;
    // Written in place of the head and tail that the rows give (the slot-table
    // mark in that form).
    std::optional<uint32_t> ringHead;
    std::optional<uint32_t> ringTail;
    // Slot-table form: the oldest row's sequence number; the others count up
    // from it (wrapping past 0xFFFFFFFF).
    uint32_t firstSequence = 1;
    // Slot-table form: slots whose primary copy is damaged.
    std::vector<DamagedSlot> damagedPrimarySlots;
    bool mirror = true;
};

// Head and tail of a ring holding rowCount rows from firstSlot: a full ring
// from slot 0 has head 3001; a full ring from any other slot has head equal
// to tail, as a recorder leaves it.
uint32_t ringHeadFor(uint32_t firstSlot, size_t rowCount);

// rows: the rows' bytes (rowBytes each, 128 or 256), oldest first.
void writeRingIndex(SparseImage& image, uint32_t indexSector, uint32_t rowBytes,
                    const std::vector<std::vector<uint8_t>>& rows, const IndexLayout& layout);

// Default-format rows; SlotTag and SlotSequence are set here.
void writeSlotTableIndex(SparseImage& image, uint32_t indexSector, std::vector<TEntryRow> rows,
                         const IndexLayout& layout);

}  // namespace mediawriter
