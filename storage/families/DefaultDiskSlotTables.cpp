// The slot-table form of an index area: no head and tail, the rows are found
// by their "ENTR" tag and ordered by a running sequence number. A primary copy
// follows the index header and a mirror lies 1025 sectors after it; the mirror
// stands in when the primary has a bad slot between its oldest and newest.
#include <cstddef>
#include <cstring>
#include <optional>
#include <new>
#include <vector>

#include "platform/Trace.h"
#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace storage {
namespace {

constexpr uint32_t kSlots = records::kEntryRingSlots;
constexpr uint32_t kRowBytes = sizeof(TEntryRow);
constexpr uint32_t kTableBytes = records::kEntryRingSectors * TNoxTool::kSectorBytes;
constexpr uint16_t kFirstYear = 1900;
constexpr uint16_t kLastYear = 2050;

bool plausibleYear(std::optional<uint16_t> year) { return year && *year >= kFirstYear && *year <= kLastYear; }

// The year of one of a slot's times, read alone.
template <auto Time>
std::optional<uint16_t> slotYear(const records::ByteReader& table, uint32_t slot) {
    return table.field<&TRecTime::Year>(size_t(slot) * kRowBytes + records::kFieldOffset<Time>);
}

bool taggedWithStartYear(const records::ByteReader& table, uint32_t slot) {
    const auto tag = table.fieldBytes<&TEntryRow::SlotTag>(size_t(slot) * kRowBytes);
    return tag && std::memcmp(tag->data(), records::kSlotTag, sizeof records::kSlotTag) == 0 &&
           plausibleYear(slotYear<&TEntryRow::StartTime>(table, slot));
}

bool wholeSlot(const records::ByteReader& table, uint32_t slot) {
    return taggedWithStartYear(table, slot) && plausibleYear(slotYear<&TEntryRow::EndTime>(table, slot));
}

// The index sector of an area, or none when the drive has no such area.
std::optional<uint32_t> areaIndexSector(const TDriveArea& area, int number) {
    if (number == 1) return area.IndexSector;
    if (number != 2 || area.Area2Base == 0) return std::nullopt;
    const uint64_t sector = uint64_t(area.Area2Base) + area.Area2IndexOffset;
    if (sector > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(sector);
}

}  // namespace

int ScanSlotTable(std::span<const uint8_t> buffer, uint32_t& oldest, uint32_t& newest) {
    const records::ByteReader table(buffer);
    oldest = newest = 0;
    bool found = false;
    uint32_t minSequence = 0;
    uint32_t maxSequence = 0;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (!taggedWithStartYear(table, slot)) continue;
        const uint32_t sequence = *table.field<&TEntryRow::SlotSequence>(size_t(slot) * kRowBytes);
        if (!found) {
            found = true;
            oldest = newest = slot;
            minSequence = maxSequence = sequence;
            continue;
        }
        // Serial order: the signed difference survives the wrap of the running number.
        if (static_cast<int32_t>(sequence - minSequence) < 0) {
            oldest = slot;
            minSequence = sequence;
        }
        if (static_cast<int32_t>(sequence - maxSequence) > 0) {
            newest = slot;
            maxSequence = sequence;
        }
    }
    if (!found) return 0;
    for (uint32_t step = 0, slot = oldest; slot != newest && step < kSlots; ++step, slot = (slot + 1) % kSlots) {
        if (!wholeSlot(table, slot)) {
            platform::trace("Error Entry #%d\n", static_cast<int>(step));
            return -1;
        }
    }
    return 1;
}

bool ReadSlotTable(TNoxTool& tool, int drive, int area, SlotCopy copy, std::span<uint8_t> buffer) {
    if (!TNoxTool::probedDrive(drive) || buffer.size() < kTableBytes) return false;
    const std::optional<uint32_t> index = areaIndexSector(tool.DriveArea[drive], area);
    if (!index) return false;
    const uint64_t lba = uint64_t(*index) + (copy == SlotCopy::Primary ? 1 : records::kSlotTableMirrorOffset);
    if (lba > UINT32_MAX) return false;
    uint32_t transferred = 0;
    return tool.ReadSectors(buffer.data(), drive, kTableBytes, static_cast<uint32_t>(lba), &transferred) &&
           transferred == kTableBytes;
}

int LoadEntrySlots(TNoxTool& tool, int drive, int area, uint32_t& oldest, uint32_t& newest, SlotCopy& decided) {
    oldest = newest = 0;
    decided = SlotCopy::Primary;
    std::vector<uint8_t> primary;
    std::vector<uint8_t> mirror;
    try {
        primary.resize(kTableBytes);
        mirror.resize(kTableBytes);
    } catch (const std::bad_alloc&) {
        platform::trace("Error init_table \r\n");
        return -1;
    }
    // A copy that cannot be read whole counts as unusable.
    uint32_t primaryOldest = 0, primaryNewest = 0, mirrorOldest = 0, mirrorNewest = 0;
    const int primaryResult = ReadSlotTable(tool, drive, area, SlotCopy::Primary, primary)
                                  ? ScanSlotTable(primary, primaryOldest, primaryNewest)
                                  : -1;
    const int mirrorResult = ReadSlotTable(tool, drive, area, SlotCopy::Mirror, mirror)
                                 ? ScanSlotTable(mirror, mirrorOldest, mirrorNewest)
                                 : -1;
    const bool primaryDecides = primaryResult != -1;
    const int result = primaryDecides ? primaryResult : mirrorResult;
    if (result == -1) return -1;
    if (result == 0) return -2;
    oldest = primaryDecides ? primaryOldest : mirrorOldest;
    newest = primaryDecides ? primaryNewest : mirrorNewest;
    decided = primaryDecides ? SlotCopy::Primary : SlotCopy::Mirror;
    return 0;
}

}  // namespace storage
