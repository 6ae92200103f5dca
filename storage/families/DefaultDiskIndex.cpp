// The index of a default-format disk: areas 1 and 2, each either a ring with
// head and tail or a slot table found by sequence numbers, copied into the
// caller's entry table in ring order, area 2 after area 1. A row's last sector
// is the last sector the recording occupies.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/Trace.h"
#include "storage/DriveSectorReader.h"
#include "storage/EntryRing.h"
#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr uint32_t kRowBytes = sizeof(TEntryRow);
constexpr uint32_t kSlots = records::kEntryRingSlots;

struct AreaPlace {
    int number;            // 1 or 2
    uint32_t indexSector;  // absolute
    uint32_t start;        // first sector of the area
    uint32_t end;          // first sector past the area
    uint32_t base;         // added to the area's stored sectors
};

// The rows that the area's index header names, and the first sector of the
// ring that holds them.
struct AreaRows {
    entryring::RingRows rows;
    uint64_t ringStart = 0;
};

// By head and tail, or by the slot table: then from the copy that decided, so
// a torn slot of the primary is never loaded when the mirror holds it whole.
AreaRows areaRows(TNoxTool& tool, int drive, const AreaPlace& area) {
    std::array<uint8_t, TNoxTool::kSectorBytes> sector{};
    uint32_t transferred = 0;
    if (!tool.ReadSectors(sector.data(), drive, TNoxTool::kSectorBytes, area.indexSector, &transferred) ||
        transferred < sector.size())
        return {};
    const std::optional<TIndexHeader> header = TIndexHeader::read(sector);
    if (!header) return {};
    const uint64_t primaryStart = uint64_t(area.indexSector) + 1;
    if (header->RingHead == records::kSlotTableMark && header->RingTail == records::kSlotTableMark) {
        uint32_t oldest = 0;
        uint32_t newest = 0;
        SlotCopy decided = SlotCopy::Primary;
        if (LoadEntrySlots(tool, drive, area.number, oldest, newest, decided) != 0) return {};
        const uint64_t start =
            decided == SlotCopy::Mirror ? uint64_t(area.indexSector) + records::kSlotTableMirrorOffset : primaryStart;
        // Counted from oldest to newest inclusive, so a table whose every slot is
        // valid (newest right before oldest) gives all 3001 rows, not none.
        return {{oldest, (newest + kSlots - oldest) % kSlots + 1}, start};
    }
    return {entryring::rowsBetween(header->RingHead, header->RingTail), primaryStart};
}

void addAreaBase(std::span<uint8_t> row, uint32_t base) {
    std::optional<TEntryRow> entry = TEntryRow::read(row);
    if (!entry) return;
    entry->FirstSector += base;
    entry->LastSector += base;
    entry->write(row.data());
}

// Rows whose first sector is not below the last are taken to span one block:
// their last sector becomes that of their first block.
void closeEmptySpans(std::span<uint8_t> rows) {
    for (size_t at = 0; at + kRowBytes <= rows.size(); at += kRowBytes) {
        const records::ByteReader row(rows.subspan(at, kRowBytes));
        const std::optional<uint32_t> first = row.field<&TEntryRow::FirstSector>();
        const std::optional<uint32_t> last = row.field<&TEntryRow::LastSector>();
        if (!first || !last || *first < *last) continue;
        records::writeField<&TEntryRow::LastSector>(rows, *first + records::kBlockSectors - 1, at);
    }
}

}  // namespace

bool LoadEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t& count) {
    count = 0;
    if (!TNoxTool::probedDrive(drive)) return true;
    const uint32_t capacity =
        static_cast<uint32_t>(std::min<size_t>(table.size() / kRowBytes, TNoxTool::kEntryTableRows));
    const TDriveArea& place = tool.DriveArea[drive];

    std::vector<AreaPlace> areas = {{1, place.IndexSector, place.Area1Base, place.Area1Size, 0}};
    const uint64_t area2Index = uint64_t(place.Area2Base) + place.Area2IndexOffset;
    const uint64_t area2End = uint64_t(place.Area2Base) + place.Area2Size;
    if (place.Area2Base != 0 && area2Index <= UINT32_MAX) {
        areas.push_back({2, static_cast<uint32_t>(area2Index), place.Area2Base,
                         static_cast<uint32_t>(std::min<uint64_t>(area2End, UINT32_MAX)), place.Area2Base});
    }

    for (const AreaPlace& area : areas) {
        const AreaRows found = areaRows(tool, drive, area);
        const entryring::RingRows& rows = found.rows;
        if (rows.count == 0 || found.ringStart > UINT32_MAX) continue;
        const uint32_t room = capacity - count;
        const uint32_t wanted = std::min(rows.count, room);
        if (rows.count > room)
            platform::trace("Entry table full: %u rows of area %d left out\n", rows.count - room, area.number);
        const std::span<uint8_t> out = table.subspan(size_t(count) * kRowBytes, size_t(wanted) * kRowBytes);
        DriveSectorReader sectors(tool, drive);
        const uint32_t got = entryring::readRows(sectors, static_cast<uint32_t>(found.ringStart), kRowBytes,
                                                 {rows.tail, wanted}, out);
        for (uint32_t i = 0; i < got; ++i) {
            if (area.base != 0) addAreaBase(out.subspan(size_t(i) * kRowBytes, kRowBytes), area.base);
        }
        count += got;
        // Only the area's newest recording can have a block the recorder left open;
        // when that row did not make it into the table there is nothing to repair.
        if (got > 0 && got == rows.count)
            RepairOpenBlock(tool, drive, out.subspan(size_t(got - 1) * kRowBytes, kRowBytes), area.start, area.end);
    }
    closeEmptySpans(table.first(size_t(count) * kRowBytes));
    return true;
}

}  // namespace storage
