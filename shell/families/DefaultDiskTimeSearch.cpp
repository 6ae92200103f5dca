// The time search on a default disk: its rows by their start and end times
// (a JPEG recording without an end time ends where it starts, in the table
// too), and the picture of the second found by the blocks of the entry, in
// the recording's own format.
#include <algorithm>

#include "shell/families/DefaultDiskFamily.h"
#include "storage/EntryTimeSearch.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {
namespace {

ScanRow scanRow(const TimeSearch& search, int32_t row) {
    return search.scanEntryRow(search.site().source.EntryTable, sizeof(TEntryRow), row, false);
}

// A JPEG recording without an end time ends where it starts.
ScanRow scanJpegRow(const TimeSearch& search, int32_t row) {
    return search.scanEntryRow(search.site().source.EntryTable, sizeof(TEntryRow), row, true);
}

// The rows the scan reached keep their start as their end in the table, until it is loaded again.
void keepStartAsEnd(TimeSearch& search, std::span<const int32_t> rows, int32_t rowsReached) {
    for (const int32_t row : rows.first(size_t(std::max(rowsReached, 0)))) {
        const std::span<uint8_t> bytes =
            TimeSearch::tableRow(std::span<uint8_t>(search.site().source.EntryTable), sizeof(TEntryRow), row);
        const std::optional<TEntryRow> entry = TEntryRow::read(bytes);
        if (!entry || entry->EndTime.Year != 0) continue;
        records::writeField<&TEntryRow::EndTime>(bytes, entry->StartTime);
    }
}

TimeSearch::FoundRow foundRow(const TimeSearch& search, int32_t row, const ScanRow& scanned,
                              const TimeSearch::Road& listRoad) {
    return search.foundEntryRow(search.site().source.EntryTable, sizeof(TEntryRow), row, scanned, listRoad);
}

SecondSearchResult seekInEntry(TimeSearch& search, const TimeSearch::FoundRow& row, TDateTime t,
                               const TimeSearch::SearchReads& reads) {
    const TimeSearch::Site& site = search.site();
    PictureReadState& read = search.reading();
    const int drive = site.source.CurDisk;
    const EntrySearchContext context{site.tool, read.BlockHeader, &reads.mpeg4, reads.facts};
    // The recording's own format decides how its pictures are read,
    // whatever block was read before.
    site.tool.ReadBlockHeader(read.BlockHeader, drive, row.firstSector, reads.facts);
    const bool isJpeg = reads.facts.RecordFormat != records::kMpeg4RecordFormat;
    return SearchDiskEntryTime(
        context, drive, isJpeg,
        {.firstSector = row.firstSector, .lastSector = row.lastSector, .start = row.start, .end = row.end, .t = t});
}

}  // namespace

const TimeSearch::Road kDefaultDiskJpegSearch{.rows = &TimeSearch::diskRows,
                                              .noMoment = &TimeSearch::dateError,
                                              .scanRow = &scanJpegRow,
                                              .foundRow = &foundRow,
                                              .keepScanned = &keepStartAsEnd,
                                              .select = &TimeSearch::selectEntry,
                                              .seek = &seekInEntry};
const TimeSearch::Road kDefaultDiskMpeg4Search{.rows = &TimeSearch::diskRows,
                                               .noMoment = &TimeSearch::dateError,
                                               .scanRow = &scanRow,
                                               .foundRow = &foundRow,
                                               .keepScanned = nullptr,
                                               .select = &TimeSearch::selectEntry,
                                               .seek = &seekInEntry};

}  // namespace shell
