// Filing entry rows by recording type.
#include "storage/TypeIndex.h"

#include <algorithm>

#include "platform/Trace.h"

namespace {

constexpr uint32_t kSectorsPerUnit = 8;

}  // namespace

// Type byte 2 gives typeBit(3), which is 8; bytes above 3 give an empty mask.
uint32_t typeOfTypeByte(uint8_t typeByte) { return typeByte <= 3 ? typeBit(typeByte + 1) : 0; }

uint32_t vodRowTypes(const TVodFileRow& row) { return typeOfTypeByte(row.StartTime.Type); }

TIndexListArrays newIndexLists() {
    TIndexListArrays lists;
    for (auto& list : lists) list = std::make_unique<int32_t[]>(kIndexListCapacity);
    return lists;
}

int32_t countOfType(const TIndexCounts& counts, int recType) {
    return recType >= 0 && recType < kRecTypeCount ? counts[size_t(recType)] : 0;
}

void appendRowByType(TIndexListArrays& lists, TIndexCounts& counts, int32_t row, uint32_t typeMask) {
    for (int type = 0; type < kRecTypeCount; ++type) {
        // List 0 takes every row, whatever the mask.
        if (type != 0 && (typeMask & typeBit(type)) == 0) continue;
        if (!lists[type]) continue;
        // Only the full list is skipped: the row still goes to the other lists that have room.
        if (counts[type] >= kIndexListCapacity) {
            platform::trace("index list %d full, row %d not listed\n", type, row);
            continue;
        }
        lists[type][counts[type]++] = row;
    }
}

void sortDiskRowsByType(const storage::RecorderFamily& family, std::span<const uint8_t> table, uint32_t count,
                        TIndexListArrays& lists, TIndexCounts& counts) {
    const size_t bytes = family.entryRowBytes;
    // Counts are not cleared here, so rows are added after those already filed. A row size of 0
    // returns before the division below.
    if (bytes == 0) return;
    // Only as many rows as the table holds whole, when count claims more.
    const uint32_t rows = static_cast<uint32_t>(std::min<size_t>(count, table.size() / bytes));
    for (uint32_t i = 0; i < rows; ++i) {
        appendRowByType(lists, counts, static_cast<int32_t>(i), family.rowTypes(table.subspan(i * bytes, bytes)));
    }
}

void sortFileRowsByType(std::span<const TVodFileRow> rows, TIndexListArrays& lists, TIndexCounts& counts) {
    counts.fill(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        appendRowByType(lists, counts, static_cast<int32_t>(i), vodRowTypes(rows[i]));
    }
}

// When last is above first, the units are the sector difference divided by 8: first 100 and last
// 180 give 10. Otherwise the count runs from firstSector up to Area1Size and on from area 1's
// first data sector to lastSector. Equal sectors take that path too.
uint32_t entrySizeUnits(uint32_t firstSector, uint32_t lastSector, const TDriveArea& area) {
    if (lastSector > firstSector) return (lastSector - firstSector) / kSectorsPerUnit;
    // The recording wrapped from the end of area 1 to its first data block.
    return (area.Area1Size - firstSector + lastSector - (area.Area1Base + kArea1DataOffset)) / kSectorsPerUnit;
}
