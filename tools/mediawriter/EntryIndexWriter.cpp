/*
 * Writes an area's entry index. Rows are copied into an in-memory copy of the ring, which lies one
 * sector after the index header, and only sectors that hold a row are written out. The ring form
 * keeps rows as given and derives head and tail from the first slot and the row count. The
 * slot-table form stamps a tag and sequence into each row, writes an optional mirror before
 * damaging chosen primary slots, and marks head and tail.
 */
#include "tools/mediawriter/EntryIndexWriter.h"

#include <algorithm>
#include <stdexcept>

namespace mediawriter {
namespace {

using records::kEntryRingSlots;

// The ring's sectors in memory, and which of them hold a row, so that only
// those are written.
struct RingSectors {
    uint32_t rowBytes;
    std::vector<uint8_t> bytes;
    std::vector<bool> used;

    explicit RingSectors(uint32_t rowBytes_) : rowBytes(rowBytes_) {
        // Rows lie end to end over all slots, rounded up to whole sectors.
        const uint32_t sectors = (kEntryRingSlots * rowBytes + kSectorBytes - 1) / kSectorBytes;
        bytes.assign(size_t(sectors) * kSectorBytes, 0);
        used.assign(sectors, false);
    }
    uint8_t* slot(uint32_t k) {
        // Marks only the sector that holds the row's first byte.
        used[size_t(k) * rowBytes / kSectorBytes] = true;
        return bytes.data() + size_t(k) * rowBytes;
    }
    void write(SparseImage& image, uint32_t firstSector) const {
        for (uint32_t s = 0; s < used.size(); ++s)
            if (used[s])
                image.writeSectors(firstSector + s,
                                   std::span<const uint8_t>(bytes.data() + size_t(s) * kSectorBytes, kSectorBytes));
    }
};

void checkRowCount(size_t rows, const IndexLayout& layout) {
    if (rows > kEntryRingSlots) throw std::invalid_argument("a ring holds at most 3001 rows");
    if (layout.firstSlot >= kEntryRingSlots) throw std::invalid_argument("no such ring slot");
}

void writeHeader(SparseImage& image, uint32_t indexSector, uint32_t head, uint32_t tail) {
    TIndexHeader header{};
    header.RingHead = head;
    header.RingTail = tail;
    uint8_t sector[kSectorBytes];
    header.write(sector);
    image.writeSectors(indexSector, sector);
}

}  // namespace

uint32_t ringHeadFor(uint32_t firstSlot, size_t rowCount) {
    // A full ring from slot 0 would otherwise give head 0, the same as an empty ring, so it
    // reports 3001 instead. For example, 20 rows from slot 2990 give head (2990 + 20) % 3001 = 9.
    if (rowCount == kEntryRingSlots && firstSlot == 0) return kEntryRingSlots;
    return static_cast<uint32_t>((firstSlot + rowCount) % kEntryRingSlots);
}

void writeRingIndex(SparseImage& image, uint32_t indexSector, uint32_t rowBytes,
                    const std::vector<std::vector<uint8_t>>& rows, const IndexLayout& layout) {
    if (layout.form != IndexForm::Ring) throw std::invalid_argument("not a ring layout");
    checkRowCount(rows.size(), layout);
    RingSectors ring(rowBytes);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Sizes are checked while copying into memory, so nothing reaches the image until every
        // row has passed.
        if (rows[i].size() != rowBytes) throw std::invalid_argument("row of the wrong size");
        std::copy(rows[i].begin(), rows[i].end(), ring.slot((layout.firstSlot + i) % kEntryRingSlots));
    }
    ring.write(image, indexSector + 1);
    writeHeader(image, indexSector, layout.ringHead.value_or(ringHeadFor(layout.firstSlot, rows.size())),
                layout.ringTail.value_or(layout.firstSlot));
}

void writeSlotTableIndex(SparseImage& image, uint32_t indexSector, std::vector<TEntryRow> rows,
                         const IndexLayout& layout) {
    if (layout.form != IndexForm::SlotTable) throw std::invalid_argument("not a slot-table layout");
    checkRowCount(rows.size(), layout);
    RingSectors primary(sizeof(TEntryRow));
    for (size_t i = 0; i < rows.size(); ++i) {
        std::copy(records::kSlotTag, records::kSlotTag + 4, rows[i].SlotTag);
        // Unsigned addition wraps, so after a first sequence of 0xFFFFFFFF the next row is
        // numbered 0.
        rows[i].SlotSequence = layout.firstSequence + static_cast<uint32_t>(i);
        rows[i].write(primary.slot((layout.firstSlot + static_cast<uint32_t>(i)) % kEntryRingSlots));
    }
    // The mirror is written before any damage is applied, so it keeps every row whole.
    if (layout.mirror) primary.write(image, indexSector + records::kSlotTableMirrorOffset);
    for (const DamagedSlot& damage : layout.damagedPrimarySlots) {
        if (damage.slot >= kEntryRingSlots) throw std::invalid_argument("no such ring slot");
        // slot() marks the sector as used, so a damaged slot beyond the last row is written too.
        uint8_t* slot = primary.slot(damage.slot);
        if (damage.tagLost) std::fill_n(slot + offsetof(TEntryRow, SlotTag), 4, 0);
        if (damage.endYear) records::putLe16(slot + offsetof(TEntryRow, EndTime), *damage.endYear);
        if (damage.firstSector) records::putLe32(slot + offsetof(TEntryRow, FirstSector), *damage.firstSector);
    }
    primary.write(image, indexSector + 1);
    writeHeader(image, indexSector, layout.ringHead.value_or(records::kSlotTableMark),
                layout.ringTail.value_or(records::kSlotTableMark));
}

}  // namespace mediawriter
