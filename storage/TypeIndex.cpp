// Filing entry rows by recording type.
#include "storage/TypeIndex.h"

#include <algorithm>

#include "platform/Trace.h"
#include "storage/records/IndexRecords.h"

namespace {

constexpr uint32_t typeBit(int type) { return 1u << type; }
constexpr uint32_t kSectorsPerUnit = 8;
// Recordings of area 1 begin this many sectors after its base.
constexpr uint32_t kArea1DataOffset = 8192;

size_t rowBytes(TDiskFamily family) {
    switch (family) {
    case kWideFormat: return sizeof(TEntryRowWide);
    case kFormat5802: return sizeof(TEntryRow5802);
    default: return sizeof(TEntryRow);
    }
}

uint32_t rowTypes(TDiskFamily family, const uint8_t* row) {
    switch (family) {
    case kWideFormat: return WideRowTypes(row);
    case kFormat5802: return Row5802Types(row);
    default: return DefaultRowTypes(row);
    }
}

}  // namespace

uint32_t DefaultRowTypes(const uint8_t* row) {
    // The start time's type byte holds the type minus one; any other value
    // names no list, and the row is shown under "All" only.
    const uint8_t typeByte = row[6];
    return typeByte <= 3 ? typeBit(typeByte + 1) : 0;
}

uint32_t WideRowTypes(const uint8_t* row) {
    const TEntryRowWide wide = TEntryRowWide::read(row);
    uint32_t types = 0;
    if (wide.ManualFlag != 0) types |= typeBit(1);
    if (wide.AlarmFlag != 0) types |= typeBit(2);
    if (wide.TimerFlag != 0) types |= typeBit(4);
    return types;
}

uint32_t Row5802Types(const uint8_t* row) {
    return TEntryRow5802::read(row).TypeFlag == 0 ? typeBit(1) : 0;
}

uint32_t VodRowTypes(const TVodFileRow& row) {
    return row.StartTime.Type <= 3 ? typeBit(row.StartTime.Type + 1) : 0;
}

void AppendRowByType(TIndexListArrays& lists, TIndexCounts& counts, int32_t row, uint32_t typeMask) {
    for (int type = 0; type < kRecTypeCount; ++type) {
        if (type != 0 && (typeMask & typeBit(type)) == 0) continue;
        if (!lists[type]) continue;
        if (counts[type] >= kIndexListCapacity) {
            platform::trace("index list %d full, row %d not listed\n", type, row);
            continue;
        }
        lists[type][counts[type]++] = row;
    }
}

void SortDiskRowsByType(TDiskFamily family, std::span<const uint8_t> table, uint32_t count,
                        TIndexListArrays& lists, TIndexCounts& counts) {
    const size_t bytes = rowBytes(family);
    const uint32_t rows = static_cast<uint32_t>(std::min<size_t>(count, table.size() / bytes));
    for (uint32_t i = 0; i < rows; ++i) {
        AppendRowByType(lists, counts, static_cast<int32_t>(i), rowTypes(family, table.data() + i * bytes));
    }
}

void SortFileRowsByType(std::span<const TVodFileRow> rows, TIndexListArrays& lists, TIndexCounts& counts) {
    counts.fill(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        AppendRowByType(lists, counts, static_cast<int32_t>(i), VodRowTypes(rows[i]));
    }
}

uint32_t EntrySizeUnits(uint32_t firstSector, uint32_t lastSector, const TDriveArea& area) {
    if (lastSector > firstSector) return (lastSector - firstSector) / kSectorsPerUnit;
    // The recording wrapped from the end of area 1 to its first data block.
    return (area.Area1Size - firstSector + lastSector - (area.Area1Base + kArea1DataOffset)) / kSectorsPerUnit;
}
