/*
 * Creates and frees the index lists and entry tables of MarletSource, hands the disk scan
 * references to them, and turns list positions into table rows. Each lookup goes from CurRecType
 * to that type's index list, checks the position against the type's count capped at
 * kIndexListCapacity, then checks the stored row number against the table. Any failed step gives
 * an empty span or null. After releaseTables the list pointers are null, so every lookup then
 * finds nothing.
 */
#include "shell/state/MarletSource.h"

#include <algorithm>
#include <utility>

#include "storage/DiskScan.h"
#include "storage/records/IndexRecords.h"

namespace {

// Swapping with a fresh empty container gives up the allocated memory as well, which clear() would
// keep.
template <class Container>
void release(Container& container) {
    Container().swap(container);
}

}  // namespace

void MarletSource::createTables() {
    DiskIndexLists = newIndexLists();
    FileIndexLists = newIndexLists();
    // The entry tables are byte buffers sized for kIndexListCapacity rows of their family and
    // zero-filled; FileEntryTable is not sized here.
    EntryTable5802.assign(kIndexListCapacity * sizeof(TEntryRow5802), 0);
    EntryTableWide.assign(kIndexListCapacity * sizeof(TEntryRowWide), 0);
    EntryTable.assign(kIndexListCapacity * sizeof(TEntryRow), 0);
}

void MarletSource::releaseTables() {
    for (auto& list : DiskIndexLists) list.reset();
    for (auto& list : FileIndexLists) list.reset();
    release(EntryTable5802);
    release(EntryTableWide);
    release(EntryTable);
    release(FileEntryTable);
}

DiskScanTables MarletSource::scanTables() {
    return {EntryTable, EntryTableWide, EntryTable5802, DiskIndexLists, DiskIndexCounts};
}

// Runs every check once, in the const overload, then turns the found row's offset back into a
// writable span over the same table.
std::span<uint8_t> MarletSource::diskRow(std::vector<uint8_t>& table, size_t rowBytes) {
    const std::span<const uint8_t> row = std::as_const(*this).diskRow(std::as_const(table), rowBytes);
    if (row.empty()) return {};
    return std::span<uint8_t>(table).subspan(size_t(row.data() - table.data()), row.size());
}

std::span<const uint8_t> MarletSource::diskRow(const std::vector<uint8_t>& table, size_t rowBytes) const {
    if (CurRecType < 0 || CurRecType >= kRecTypeCount || CurEntry < 0) return {};
    const int32_t* list = DiskIndexLists[size_t(CurRecType)].get();
    if (!list || CurEntry >= std::min(DiskIndexCounts[size_t(CurRecType)], kIndexListCapacity)) return {};
    const int32_t row = list[CurEntry];
    // A zero rowBytes returns before the division. For example, a 100-byte table with rowBytes 32
    // holds rows 0..2, so a stored row of 3 gives an empty span.
    if (row < 0 || rowBytes == 0 || size_t(row) >= table.size() / rowBytes) return {};
    return std::span<const uint8_t>(table).subspan(size_t(row) * rowBytes, rowBytes);
}

const TVodFileRow* MarletSource::fileAt(int32_t listPosition) const {
    if (CurRecType < 0 || CurRecType >= kRecTypeCount || listPosition < 0) return nullptr;
    const int32_t* list = FileIndexLists[size_t(CurRecType)].get();
    if (!list || listPosition >= std::min(FileIndexCounts[size_t(CurRecType)], kIndexListCapacity)) return nullptr;
    const int32_t row = list[listPosition];
    // The row is checked against FileEntryTable's current size, since that table grows apart from
    // the index lists.
    if (row < 0 || size_t(row) >= FileEntryTable.size()) return nullptr;
    return &FileEntryTable[size_t(row)];
}
