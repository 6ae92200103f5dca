#include "shell/source/TimeSearch.h"

#include <algorithm>
#include <climits>

#include "display/Mpeg4DecodeContext.h"
#include "shell/common/MessageTexts.h"
#include "shell/playback/Transport.h"
#include "shell/source/EntryRowFields.h"
#include "storage/EntryTimeSearch.h"
#include "storage/StreamSeek.h"
#include "storage/StreamSecondSearch.h"
#include "storage/TNoxTool.h"
#include "storage/TypeIndex.h"
#include "storage/WideEntryTimeSearch.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace shell {

TimeSearch::TimeSearch(Site site) : site_(std::move(site)) {}

namespace {

// While the search runs, the row click it makes leaves the pickers and their
// date format alone, so the wanted moment outlives the selection; the hold
// ends when the search returns, however it returns.
class SearchHold {
public:
    explicit SearchHold(MarletSource& source) : source_(source) { source_.InTimeSearch = 1; }
    ~SearchHold() { source_.InTimeSearch = 0; }
    SearchHold(const SearchHold&) = delete;
    SearchHold& operator=(const SearchHold&) = delete;

private:
    MarletSource& source_;
};

[[noreturn]] void raiseDateError() { throw ui::ClassLibraryError(kDateEncodeErrorText); }

// The recording's blocks cannot be read where the moment lies: the error the
// view shows for it.
[[noreturn]] void raiseReadError() {
    throw ui::ClassLibraryError(messageText(MessageText::DataReadError).toStdString());
}

// Row `row` of an entry table of rowBytes rows; empty when the table has no such row.
template <class Byte>
std::span<Byte> tableRow(std::span<Byte> table, size_t rowBytes, int32_t row) {
    if (row < 0 || size_t(row) >= table.size() / rowBytes) return {};
    return table.subspan(size_t(row) * rowBytes, rowBytes);
}

}  // namespace

// --- The roads ------------------------------------------------------------------------------

const TimeSearch::Road TimeSearch::kRecordingFiles{.rows = &TimeSearch::fileRows,
                                                   .noMoment = &TimeSearch::formatIncorrect,
                                                   .scanRow = &TimeSearch::scanFileRow,
                                                   .foundRow = &TimeSearch::foundFileRow,
                                                   .keepsStartAsEnd = false,
                                                   .select = &TimeSearch::selectFile,
                                                   .seek = &TimeSearch::seekInFile};
const TimeSearch::Road TimeSearch::kNvrFiles{.rows = &TimeSearch::fileRows,
                                             .noMoment = &TimeSearch::formatIncorrect,
                                             .scanRow = &TimeSearch::scanFileRow,
                                             .foundRow = &TimeSearch::foundFileRow,
                                             .keepsStartAsEnd = false,
                                             .select = &TimeSearch::selectFile,
                                             .seek = &TimeSearch::seekInNvrFile};
const TimeSearch::Road TimeSearch::kWideDisk{.rows = &TimeSearch::diskRows,
                                             .noMoment = &TimeSearch::dateError,
                                             .scanRow = &TimeSearch::scanWideRow,
                                             .foundRow = &TimeSearch::foundWideRow,
                                             .keepsStartAsEnd = false,
                                             .select = &TimeSearch::selectEntry,
                                             .seek = &TimeSearch::seekInWideEntry};
const TimeSearch::Road TimeSearch::kDisk5802{.rows = &TimeSearch::diskRows,
                                             .noMoment = &TimeSearch::dateError,
                                             .scanRow = &TimeSearch::scan5802Row,
                                             .foundRow = &TimeSearch::found5802Row,
                                             .keepsStartAsEnd = false,
                                             .select = &TimeSearch::selectEntry,
                                             .seek = &TimeSearch::seekIn5802Entry};
const TimeSearch::Road TimeSearch::kMpeg4DefaultDisk{.rows = &TimeSearch::diskRows,
                                                     .noMoment = &TimeSearch::dateError,
                                                     .scanRow = &TimeSearch::scanDefaultRow,
                                                     .foundRow = &TimeSearch::foundDefaultRow,
                                                     .keepsStartAsEnd = false,
                                                     .select = &TimeSearch::selectEntry,
                                                     .seek = &TimeSearch::seekInDefaultEntry};
const TimeSearch::Road TimeSearch::kJpegDefaultDisk{.rows = &TimeSearch::diskRows,
                                                    .noMoment = &TimeSearch::dateError,
                                                    .scanRow = &TimeSearch::scanJpegDefaultRow,
                                                    .foundRow = &TimeSearch::foundDefaultRow,
                                                    .keepsStartAsEnd = true,
                                                    .select = &TimeSearch::selectEntry,
                                                    .seek = &TimeSearch::seekInDefaultEntry};

// --- The search ---------------------------------------------------------------------------

TimeSearch::Outcome TimeSearch::run() {
    const SearchHold hold(site_.source);
    const Road& source = road();
    const std::optional<std::span<const int32_t>> rows = (this->*source.rows)();
    if (!rows) return Outcome::NotSearched;
    // Playback counts as running while the Play button is disabled, and
    // while the play timer runs.
    const bool playDisabled = !site_.playEnabled();
    const bool playing = playDisabled || site_.transport().playing();
    const std::optional<TDateTime> wanted = wantedMoment(source);
    if (!wanted) return Outcome::NotSearched;

    std::vector<ScanRow> scanned;
    scanned.reserve(rows->size());
    for (const int32_t row : *rows) scanned.push_back((this->*source.scanRow)(row));
    const RowScanResult result = scanRowsForMoment(scanned, MomentSeconds::of(*wanted));
    if (source.keepsStartAsEnd) keepStartAsEnd(*rows, result.rowsReached);
    if (result.dateError) raiseDateError();

    bool rowChanged = false;
    bool placed = false;
    if (result.found) {
        const int32_t at = *result.found;
        const FoundRow row = (this->*source.foundRow)((*rows)[size_t(at)], scanned[size_t(at)], source);
        rowChanged = site_.source.CurEntry != at;
        (this->*source.select)(at);
        site_.continueEntry();
        // The search decodes through the live view's context, whose picture it then shows.
        placed = show((this->*row.road->seek)(row, result.wanted.dateTime(), {site_.recording, site_.mpeg4}));
    }
    // The row click of another row stopped playback; it goes on from the picture found.
    if (playing && rowChanged && placed) site_.transport().playFromPosition();
    if (playDisabled) site_.transport().showPlayingControls();
    return placed ? Outcome::Placed : Outcome::NoMatch;
}

// A default-format disk's road follows the format of the block read last,
// before any row click of this search.
const TimeSearch::Road& TimeSearch::road() const { return roadOf(site_.roads()); }

const TimeSearch::Road& TimeSearch::roadOf(const Roads& roads) const {
    return site_.recording.RecordFormat == records::kMpeg4RecordFormat ? *roads.mpeg4 : *roads.jpeg;
}

std::optional<std::span<const int32_t>> TimeSearch::fileRows() const {
    const MarletSource& s = site_.source;
    return fileRowsOfType(s.FileIndexLists, s.FileIndexCounts, s.CurRecType);
}

std::optional<std::span<const int32_t>> TimeSearch::fileRowsOfType(const TIndexListArrays& lists,
                                                                   const TIndexCounts& counts, int recType) {
    if (recType < 0 || recType >= kRecTypeCount) return std::nullopt;
    const size_t type = size_t(recType);
    const int32_t count = std::min(counts[type], kIndexListCapacity);
    if (!lists[type] || count <= 0) return std::nullopt;
    return std::span<const int32_t>(lists[type].get(), size_t(count));
}

// A disk list without rows finds no match.
std::optional<std::span<const int32_t>> TimeSearch::diskRows() const {
    const MarletSource& s = site_.source;
    if (s.CurRecType < 0 || s.CurRecType >= kRecTypeCount) return std::span<const int32_t>();
    const size_t type = size_t(s.CurRecType);
    const int32_t count = std::min(s.DiskIndexCounts[type], kIndexListCapacity);
    if (!s.DiskIndexLists[type] || count <= 0) return std::span<const int32_t>();
    return std::span<const int32_t>(s.DiskIndexLists[type].get(), size_t(count));
}

// The pickers' date and time, without milliseconds, make the moment.
std::optional<TDateTime> TimeSearch::wantedMoment(const Road& road) const {
    const auto [date, time] = site_.pickedMoment();
    const std::optional<TDateTime> moment =
        encodeMoment(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    if (moment) return moment;
    return (this->*road.noMoment)();
}

std::optional<TDateTime> TimeSearch::formatIncorrect() const {
    ui::showQuillonBox(messageText(MessageText::FormatIncorrect), ui::MessageIcon::Information);
    return std::nullopt;
}

std::optional<TDateTime> TimeSearch::dateError() const { raiseDateError(); }

// --- The rows -------------------------------------------------------------------------------

namespace {

constexpr ScanRow kUnreadableRow{.passedOver = true, .start = std::nullopt, .end = std::nullopt};

// A recording file whose start or end has the year 0 is passed over.
ScanRow scanOfFile(const TVodFileRow& file) {
    return {.passedOver = file.StartTime.Year == 0 || file.EndTime.Year == 0,
            .start = recorderMoment(file.StartTime),
            .end = recorderMoment(file.EndTime)};
}

}  // namespace

ScanRow TimeSearch::scanFileRow(int32_t row) const {
    const std::vector<TVodFileRow>& files = site_.source.FileEntryTable;
    if (row < 0 || size_t(row) >= files.size()) return kUnreadableRow;
    return scanOfFile(files[size_t(row)]);
}

TimeSearch::Outcome TimeSearch::searchFiles(std::span<const TVodFileRow> files, int recType, TDateTime wanted) {
    TIndexListArrays lists = newIndexLists();
    TIndexCounts counts{};
    sortFileRowsByType(files, lists, counts);
    const std::optional<std::span<const int32_t>> rows = fileRowsOfType(lists, counts, recType);
    if (!rows) return Outcome::NotSearched;
    std::vector<ScanRow> scanned;
    scanned.reserve(rows->size());
    for (const int32_t row : *rows) scanned.push_back(scanOfFile(files[size_t(row)]));
    const RowScanResult result = scanRowsForMoment(scanned, MomentSeconds::of(wanted));
    if (result.dateError) raiseDateError();
    if (!result.found) return Outcome::NoMatch;
    // The file's pictures are searched too, with facts and a decoder of the
    // search's own, so that nothing on show changes before the answer.
    const size_t at = size_t(*result.found);
    const FoundRow row = fileRowOf(files[size_t((*rows)[at])], scanned[at]);
    TRecordingFacts facts;
    site_.tool.ReadFileBlockHeader(read_.BlockHeader, row.path, uint32_t(read_.BlockHeader.size()), 0, facts);
    display::Mpeg4DecodeContext decoder;
    const SecondSearchResult found = (this->*row.road->seek)(row, result.wanted.dateTime(), {facts, decoder});
    return found.found == SecondFound::Picture ? Outcome::Placed : answerWithout(found);
}

ScanRow TimeSearch::scan5802Row(int32_t row) const {
    const auto bytes = tableRow(std::span<const uint8_t>(site_.source.EntryTable5802), sizeof(TEntryRow5802), row);
    const std::optional<TEntryRow5802> entry = TEntryRow5802::read(bytes);
    if (!entry) return kUnreadableRow;
    return {.passedOver = false, .start = recorderMoment(entry->StartTime), .end = recorderMoment(entry->EndTime)};
}

ScanRow TimeSearch::scanWideRow(int32_t row) const {
    return scanEntryRow(site_.source.EntryTableWide, sizeof(TEntryRowWide), row, false);
}

ScanRow TimeSearch::scanDefaultRow(int32_t row) const {
    return scanEntryRow(site_.source.EntryTable, sizeof(TEntryRow), row, false);
}

// A JPEG recording without an end time ends where it starts.
ScanRow TimeSearch::scanJpegDefaultRow(int32_t row) const {
    return scanEntryRow(site_.source.EntryTable, sizeof(TEntryRow), row, true);
}

ScanRow TimeSearch::scanEntryRow(std::span<const uint8_t> table, size_t rowBytes, int32_t row,
                                 bool startWithoutEnd) const {
    const std::optional<EntryFields> fields = entryFields(tableRow(table, rowBytes, row));
    if (!fields) return kUnreadableRow;
    const bool noEnd = startWithoutEnd && fields->end.Year == 0;
    return {.passedOver = false,
            .start = recorderMoment(fields->start),
            .end = recorderMoment(noEnd ? fields->start : fields->end)};
}

// The rows the scan reached keep their start as their end in the table, until it is loaded again.
void TimeSearch::keepStartAsEnd(std::span<const int32_t> rows, int32_t rowsReached) {
    for (const int32_t row : rows.first(size_t(std::max(rowsReached, 0)))) {
        const std::span<uint8_t> bytes = tableRow(std::span<uint8_t>(site_.source.EntryTable), sizeof(TEntryRow), row);
        const std::optional<TEntryRow> entry = TEntryRow::read(bytes);
        if (!entry || entry->EndTime.Year != 0) continue;
        records::writeField<&TEntryRow::EndTime>(bytes, entry->StartTime);
    }
}

// The file's own family, not the list's, places the position in it.
TimeSearch::FoundRow TimeSearch::foundFileRow(int32_t row, const ScanRow& scanned, const Road&) const {
    return fileRowOf(site_.source.FileEntryTable[size_t(row)], scanned);
}

TimeSearch::FoundRow TimeSearch::fileRowOf(const TVodFileRow& file, const ScanRow& scanned) const {
    return {.start = scanned.start->dateTime(),
            .end = scanned.end->dateTime(),
            .firstSector = 0,
            .lastSector = 0,
            .stream = {},
            .path = file.FilePath,
            .fileBytes = file.FileSize,
            .road = &roadOf(site_.fileRoads(file))};
}

TimeSearch::FoundRow TimeSearch::found5802Row(int32_t row, const ScanRow& scanned, const Road& listRoad) const {
    const auto entry = TEntryRow5802::read(
        tableRow(std::span<const uint8_t>(site_.source.EntryTable5802), sizeof(TEntryRow5802), row));
    return {.start = scanned.start->dateTime(),
            .end = scanned.end->dateTime(),
            .firstSector = entry->FirstSector,
            .lastSector = entry->LastSector,
            .stream = StreamBounds::fromRow5802(*entry),
            .path = {},
            .fileBytes = 0,
            .road = &listRoad};
}

TimeSearch::FoundRow TimeSearch::foundWideRow(int32_t row, const ScanRow& scanned, const Road& listRoad) const {
    return foundEntryRow(site_.source.EntryTableWide, sizeof(TEntryRowWide), row, scanned, listRoad);
}

TimeSearch::FoundRow TimeSearch::foundDefaultRow(int32_t row, const ScanRow& scanned, const Road& listRoad) const {
    return foundEntryRow(site_.source.EntryTable, sizeof(TEntryRow), row, scanned, listRoad);
}

TimeSearch::FoundRow TimeSearch::foundEntryRow(std::span<const uint8_t> table, size_t rowBytes, int32_t row,
                                               const ScanRow& scanned, const Road& listRoad) const {
    const auto fields = entryFields(tableRow(table, rowBytes, row));
    return {.start = scanned.start->dateTime(),
            .end = scanned.end->dateTime(),
            .firstSector = fields->firstSector,
            .lastSector = fields->lastSector,
            .stream = {},
            .path = {},
            .fileBytes = 0,
            .road = &listRoad};
}

// --- Selection and placement ----------------------------------------------------------------

// The row is selected as the operator's click would select it; the click's
// work runs only for a row that is not the current entry already. The
// position then counts as fetched, so the placement's move is a later
// fetch inside the entry, not the entry's first.
void TimeSearch::selectFile(int32_t listPosition) {
    site_.markRow(true, listPosition);
    if (site_.source.CurEntry != listPosition) site_.selectMarkedRow(true);
}

void TimeSearch::selectEntry(int32_t listPosition) {
    site_.markRow(false, listPosition);
    if (site_.source.CurEntry != listPosition) site_.selectMarkedRow(false);
}

SecondSearchResult TimeSearch::seekInFile(const FoundRow& row, TDateTime t, const SearchReads& reads) {
    const EntrySearchContext context{site_.tool, read_.BlockHeader, &reads.mpeg4, reads.facts};
    const bool isJpeg = reads.facts.RecordFormat != records::kMpeg4RecordFormat;
    return SearchFileEntryTime(context, isJpeg, row.path, {.start = row.start, .end = row.end, .t = t});
}

SecondSearchResult TimeSearch::seekInNvrFile(const FoundRow& row, TDateTime t, const SearchReads& reads) {
    return SearchWideFileTime(site_.tool, reads.facts, read_.WideBlockHeader, row.path, row.fileBytes, row.start,
                              row.end, t);
}

SecondSearchResult TimeSearch::seekInDefaultEntry(const FoundRow& row, TDateTime t, const SearchReads& reads) {
    const int drive = site_.source.CurDisk;
    const EntrySearchContext context{site_.tool, read_.BlockHeader, &reads.mpeg4, reads.facts};
    // The recording's own format decides how its pictures are read,
    // whatever block was read before.
    site_.tool.ReadBlockHeader(read_.BlockHeader, drive, row.firstSector, reads.facts);
    const bool isJpeg = reads.facts.RecordFormat != records::kMpeg4RecordFormat;
    return SearchDiskEntryTime(
        context, drive, isJpeg,
        {.firstSector = row.firstSector, .lastSector = row.lastSector, .start = row.start, .end = row.end, .t = t});
}

SecondSearchResult TimeSearch::seekIn5802Entry(const FoundRow& row, TDateTime t, const SearchReads& reads) {
    std::vector<uint8_t> window(kHeaderSearchBytes);
    return SearchStreamSecond(site_.tool, reads.facts, site_.source.CurDisk, {window, read_.StreamBlockHeader},
                              StreamBar{row.stream, site_.positionMinimum()}, row.start, row.end, t);
}

SecondSearchResult TimeSearch::seekInWideEntry(const FoundRow& row, TDateTime t, const SearchReads& reads) {
    return SearchWideEntryTime(
        site_.tool, reads.facts, read_.WideBlockHeader, site_.source.CurDisk,
        {.firstSector = row.firstSector, .lastSector = row.lastSector, .start = row.start, .end = row.end, .t = t});
}

// Only a picture of the second found is shown.
bool TimeSearch::show(const SecondSearchResult& found) {
    if (found.found != SecondFound::Picture) {
        answerWithout(found);
        return false;
    }
    moveTo(found.Position);
    return true;
}

// A second whose pictures cannot be read raises the read error the view
// shows for them, and one the recording does not hold is no match.
TimeSearch::Outcome TimeSearch::answerWithout(const SecondSearchResult& found) {
    if (found.found == SecondFound::PicturesLost) raiseReadError();
    if (found.found == SecondFound::NoDate) raiseDateError();
    return Outcome::NoMatch;
}

// Moving the position runs the picture fetch when it changes.
void TimeSearch::moveTo(int64_t position) {
    site_.setPosition(int(std::clamp<int64_t>(position, INT_MIN, INT_MAX)));
}

}  // namespace shell
