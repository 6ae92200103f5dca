/*
 * Chooses where a new recording of fileSectors sectors starts in area 1. With no rows it starts at
 * the data start, and otherwise at the block after the last row's last sector. It is refused when
 * the area is unknown, when the last row lies in area 2, when the start passes 32 bits, or when
 * the copy overlaps any readable row, wrapped rows included.
 */
#include "storage/NewEntryPlacement.h"

#include <optional>

#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"

namespace {

struct SectorRange {
    uint64_t first;
    uint64_t end;  // one past the last sector

    // The ranges are half-open, so ranges that only touch do not meet.
    bool meets(const SectorRange& other) const { return first < other.end && other.first < end; }
};

std::optional<TEntryRow> rowAt(std::span<const uint8_t> table, int32_t index) {
    const size_t at = size_t(index) * TEntryRow::kBytes;
    // The index test comes first, so a negative index is refused before its wrapped offset
    // matters.
    if (index < 0 || at + TEntryRow::kBytes > table.size()) return std::nullopt;
    return TEntryRow::read(table.subspan(at, TEntryRow::kBytes));
}

bool inArea2(const TEntryRow& row, const TDriveArea& area) {
    // An Area2Base of 0 means there is no area 2.
    return area.Area2Base != 0 && row.FirstSector >= area.Area2Base;
}

// A recording that wrapped round the end of area 1 goes on from its start.
bool overlaps(const TEntryRow& row, const SectorRange& copy, const NewEntryArea& where) {
    if (row.LastSector >= row.FirstSector) return copy.meets({row.FirstSector, uint64_t(row.LastSector) + 1});
    // A wrapped row has LastSector below FirstSector. It is checked as one piece up to Area1Size
    // and one from dataStart to its last sector.
    return copy.meets({row.FirstSector, where.area.Area1Size}) ||
           copy.meets({where.dataStart, uint64_t(row.LastSector) + 1});
}

}  // namespace

std::variant<uint32_t, NewEntryRefusal> placeNewEntry(std::span<const uint8_t> entryTable, int32_t rowCount,
                                                      const NewEntryArea& where, uint64_t fileSectors) {
    // A data start of 0 is taken as an unknown area.
    if (where.dataStart == 0) return NewEntryRefusal::AreaUnknown;
    if (rowCount <= 0) return where.dataStart;
    const std::optional<TEntryRow> last = rowAt(entryTable, rowCount - 1);
    if (!last) return NewEntryRefusal::AreaUnknown;
    if (inArea2(*last, where.area)) return NewEntryRefusal::LastRowInArea2;
    // The last sector is rounded down to its block's start and one block is added. With
    // 4096-sector blocks, a last sector of 5000 gives 8192.
    const uint64_t next = uint64_t(last->LastSector) / records::kBlockSectors * records::kBlockSectors +
                          records::kBlockSectors;
    if (next > UINT32_MAX) return NewEntryRefusal::NoRoom;
    const SectorRange copy{next, next + fileSectors};
    // Rows that cannot be read are skipped, and every row is checked, including the last.
    for (int32_t i = 0; i < rowCount; ++i) {
        const std::optional<TEntryRow> row = rowAt(entryTable, i);
        if (row && overlaps(*row, copy, where)) return NewEntryRefusal::Overlaps;
    }
    return uint32_t(next);
}
