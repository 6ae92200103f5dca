// The index of a wide-format disk: one ring of 256-byte rows, no slot table,
// no area 2 and no open-block repair.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/Trace.h"
#include "storage/DriveSectorReader.h"
#include "storage/EntryRing.h"
#include "storage/TNoxTool.h"
#include "storage/families/WideDiskFamily.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr uint32_t kRowBytes = sizeof(TEntryRowWide);
// Sectors below this hold the tag and the index, never a recording.
constexpr uint32_t kFirstDataSector = 8192;

bool holdsRecording(std::span<const uint8_t> row) {
    const std::optional<TEntryRowWide> entry = TEntryRowWide::read(row);
    return entry && entry->FirstSector != entry->LastSector && entry->FirstSector >= kFirstDataSector;
}

// Closes up the rows that name no recording, keeping the others in order.
uint32_t keepRecordings(std::span<uint8_t> rows, uint32_t count) {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const std::span<uint8_t> row = rows.subspan(size_t(i) * kRowBytes, kRowBytes);
        if (!holdsRecording(row)) continue;
        if (kept != i) std::copy(row.begin(), row.end(), rows.begin() + size_t(kept) * kRowBytes);
        ++kept;
    }
    return kept;
}

}  // namespace

bool LoadWideEntryTable(TNoxTool& tool, int drive, std::span<uint8_t> table, uint32_t& count) {
    count = 0;
    if (!TNoxTool::probedDrive(drive)) return false;
    const uint32_t indexSector = tool.DriveArea[drive].IndexSector;
    std::array<uint8_t, TNoxTool::kSectorBytes> sector{};
    uint32_t got = 0;
    if (!tool.ReadSectors(sector.data(), drive, TNoxTool::kSectorBytes, indexSector, &got) ||
        got != TNoxTool::kSectorBytes)
        return false;
    const TIndexHeader header = *TIndexHeader::read(sector);
    const entryring::RingRows rows = entryring::rowsBetween(header.RingHead, header.RingTail);
    if (rows.count == 0) return false;

    const uint32_t capacity = static_cast<uint32_t>(std::min<size_t>(table.size() / kRowBytes, TNoxTool::kEntryTableRows));
    if (rows.count > capacity) platform::trace("Entry table full: %u wide rows left out\n", rows.count - capacity);
    const uint32_t wanted = std::min(rows.count, capacity);
    DriveSectorReader sectors(tool, drive);
    const uint32_t delivered = entryring::readRows(sectors, indexSector + 1, kRowBytes, {rows.tail, wanted}, table);
    // The filter applies to a wrapped ring as well: a row that names no
    // recording there is as useless as in an unwrapped one.
    count = keepRecordings(table, delivered);
    return true;
}

}  // namespace storage
