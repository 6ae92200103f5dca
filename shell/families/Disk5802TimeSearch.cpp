// The time search on a 5802 disk: its rows by their start and end times, and
// the stream header of the second found by the headers' running numbers.
#include <vector>

#include "shell/families/Disk5802Family.h"
#include "storage/StreamSecondSearch.h"
#include "storage/StreamSeek.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

// Gives the time scan each row's start and end moments. A row too short to read is reported as
// kUnreadableRow.
ScanRow scanRow(const TimeSearch& search, int32_t row) {
    const auto bytes = TimeSearch::tableRow(std::span<const uint8_t>(search.site().source.EntryTable5802),
                                            sizeof(TEntryRow5802), row);
    const std::optional<TEntryRow5802> entry = TEntryRow5802::read(bytes);
    if (!entry) return TimeSearch::kUnreadableRow;
    return {.passedOver = false, .start = recorderMoment(entry->StartTime), .end = recorderMoment(entry->EndTime)};
}

TimeSearch::FoundRow foundRow(const TimeSearch& search, int32_t row, const ScanRow& scanned,
                              const TimeSearch::Road& listRoad) {
    // The row is read again because scanned holds only its moments. This is only called for a row
    // that scanRow read, so entry and both moments are taken as present.
    const auto entry = TEntryRow5802::read(TimeSearch::tableRow(
        std::span<const uint8_t>(search.site().source.EntryTable5802), sizeof(TEntryRow5802), row));
    // A disk row has no file, so the path and byte size stay empty.
    return {.start = scanned.start->dateTime(),
            .end = scanned.end->dateTime(),
            .firstSector = entry->FirstSector,
            .lastSector = entry->LastSector,
            .stream = StreamBounds::fromRow5802(*entry),
            .path = {},
            .fileBytes = 0,
            .road = &listRoad};
}

SecondSearchResult seekInEntry(TimeSearch& search, const TimeSearch::FoundRow& row, TDateTime t,
                               const TimeSearch::SearchReads& reads) {
    const TimeSearch::Site& site = search.site();
    // Each search gets its own window of the header search's size; the header it finds goes into
    // the shared StreamBlockHeader.
    std::vector<uint8_t> window(kHeaderSearchBytes);
    // The second is sought between the row's start and end, over the bar range built from the
    // row's stream bounds and the bar's minimum.
    return SearchStreamSecond(site.tool, reads.facts, site.source.CurDisk, {window, search.reading().StreamBlockHeader},
                              StreamBar{row.stream, site.positionMinimum()}, row.start, row.end, t);
}

}  // namespace

// Rows come from the disk's entry table, and the plain and MPEG-4 searches share this road.
const TimeSearch::Road kDisk5802Search{.rows = &TimeSearch::diskRows,
                                       .noMoment = &TimeSearch::dateError,
                                       .scanRow = &scanRow,
                                       .foundRow = &foundRow,
                                       .keepScanned = nullptr,
                                       .select = &TimeSearch::selectEntry,
                                       .seek = &seekInEntry};

}  // namespace shell
