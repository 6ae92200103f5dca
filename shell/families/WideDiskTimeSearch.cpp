// The time search on a wide disk: its rows by their start and end times, and
// the picture of the second found by the items of the entry's wide blocks.
#include "shell/families/WideDiskFamily.h"
#include "storage/WideEntryTimeSearch.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

ScanRow scanRow(const TimeSearch& search, int32_t row) {
    return search.scanEntryRow(search.site().source.EntryTableWide, sizeof(TEntryRowWide), row, false);
}

TimeSearch::FoundRow foundRow(const TimeSearch& search, int32_t row, const ScanRow& scanned,
                              const TimeSearch::Road& listRoad) {
    return search.foundEntryRow(search.site().source.EntryTableWide, sizeof(TEntryRowWide), row, scanned, listRoad);
}

SecondSearchResult seekInEntry(TimeSearch& search, const TimeSearch::FoundRow& row, TDateTime t,
                               const TimeSearch::SearchReads& reads) {
    const TimeSearch::Site& site = search.site();
    return SearchWideEntryTime(
        site.tool, reads.facts, search.reading().WideBlockHeader, site.source.CurDisk,
        {.firstSector = row.firstSector, .lastSector = row.lastSector, .start = row.start, .end = row.end, .t = t});
}

}  // namespace

const TimeSearch::Road kWideDiskSearch{.rows = &TimeSearch::diskRows,
                                       .noMoment = &TimeSearch::dateError,
                                       .scanRow = &scanRow,
                                       .foundRow = &foundRow,
                                       .keepScanned = nullptr,
                                       .select = &TimeSearch::selectEntry,
                                       .seek = &seekInEntry};

}  // namespace shell
