// The rows of the list menu's Copy, read from the recording source's tables.
#include "shell/export/ListClipboardRows.h"

#include <algorithm>

#include "storage/records/IndexRecords.h"

namespace shell {

// Each entry of the current type's file index list picks a row of FileEntryTable, and the rows
// keep the list's order.
std::vector<ListedRecording> clipboardFileRows(const MarletSource& source) {
    std::vector<ListedRecording> rows;
    // A CurRecType outside the types gives an empty list rather than indexing past the index
    // lists.
    if (source.CurRecType < 0 || source.CurRecType >= kRecTypeCount) return rows;
    const int32_t* list = source.FileIndexLists[size_t(source.CurRecType)].get();
    // The count is clamped to 0..kIndexListCapacity, and a type with no list gives no rows.
    const int32_t count = list ? std::clamp(source.FileIndexCounts[size_t(source.CurRecType)], 0, kIndexListCapacity) : 0;
    for (int32_t p = 0; p < count; ++p) {
        // Indexes that are negative or past the table are skipped, so fewer rows than count can
        // come back.
        if (list[p] < 0 || size_t(list[p]) >= source.FileEntryTable.size()) continue;
        const TVodFileRow& file = source.FileEntryTable[size_t(list[p])];
        rows.push_back({.start = file.StartTime, .fileBytes = file.FileSize});
    }
    return rows;
}

// The rows of the current type's index list, in list order: default and
// wide rows by their times at 0 and 8, 5802 entries by theirs at 36 and 28.
std::vector<ListedRecording> clipboardDiskRows(const MarletSource& source, RecordingListKind kind, int32_t count,
                                               bool wideRows) {
    std::vector<ListedRecording> rows;
    if (source.CurRecType < 0 || source.CurRecType >= kRecTypeCount) return rows;
    const int32_t* list = source.DiskIndexLists[size_t(source.CurRecType)].get();
    // As for files, a null list or a negative count gives no rows, and a count past the list's
    // capacity is cut to it.
    count = list ? std::clamp(count, 0, kIndexListCapacity) : 0;
    for (int32_t p = 0; p < count; ++p) {
        const size_t row = size_t(std::max(list[p], 0));
        // Negative entries are skipped; row was already kept at zero or above so that it never
        // wraps.
        if (list[p] < 0) continue;
        if (kind == RecordingListKind::Entries5802) {
            // Entry p reads from byte row*kBytes of its table, with the offset held at the table's
            // end, so an index past the table reads an empty span and is dropped by the check
            // below when read gives nothing.
            const auto entry = TEntryRow5802::read(std::span(source.EntryTable5802).subspan(
                std::min(row * TEntryRow5802::kBytes, source.EntryTable5802.size())));
            if (entry) rows.push_back({.start2000 = entry->StartTime, .end2000 = entry->EndTime});
        } else if (wideRows) {
            const auto entry = TEntryRowWide::read(std::span(source.EntryTableWide).subspan(
                std::min(row * TEntryRowWide::kBytes, source.EntryTableWide.size())));
            if (entry) rows.push_back({.start = entry->StartTime, .end = entry->EndTime});
        } else {
            const auto entry = TEntryRow::read(
                std::span(source.EntryTable).subspan(std::min(row * TEntryRow::kBytes, source.EntryTable.size())));
            if (entry) rows.push_back({.start = entry->StartTime, .end = entry->EndTime});
        }
    }
    return rows;
}

// The alarm list shows no rows while the library's first record holds no sector.
std::vector<ListedRecording> clipboardAlarmRows(std::span<const uint8_t> records, int32_t count) {
    std::vector<ListedRecording> rows;
    const std::optional<TAlarmRecord5802> first = TAlarmRecord5802::read(records);
    if (!first || first->FirstSector == 0) return rows;
    for (int32_t p = 0; p < count; ++p) {
        // Record p starts at p*kBytes; the loop stops at the end of the records or at the first
        // record that does not read, whatever count asks for.
        const size_t at = size_t(p) * TAlarmRecord5802::kBytes;
        if (at >= records.size()) break;
        const std::optional<TAlarmRecord5802> alarm = TAlarmRecord5802::read(std::span(records).subspan(at));
        if (!alarm) break;
        rows.push_back({.start2000 = alarm->AlarmTime, .alarmChannel = alarm->Channel, .alarmEvent = alarm->Event});
    }
    return rows;
}

}  // namespace shell
