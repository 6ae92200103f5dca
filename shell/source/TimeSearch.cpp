#include "shell/source/TimeSearch.h"

#include <algorithm>
#include <climits>

#include "display/Mpeg4DecodeContext.h"
#include "shell/common/MessageTexts.h"
#include "shell/playback/Transport.h"
#include "shell/source/EntryRowFields.h"
#include "storage/TNoxTool.h"
#include "storage/TypeIndex.h"
#include "storage/records/BlockRecords.h"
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

}  // namespace

// --- The search ---------------------------------------------------------------------------

TimeSearch::Outcome TimeSearch::run() {
    const SearchHold hold(site_.source);
    const Road& source = roadOnShow();
    const std::optional<std::span<const int32_t>> rows = source.rows(*this);
    if (!rows) return Outcome::NotSearched;
    // Playback counts as running while the Play button is disabled, and
    // while the play timer runs.
    const bool playDisabled = !site_.playEnabled();
    const bool playing = playDisabled || site_.transport().playing();
    const std::optional<TDateTime> wanted = wantedMoment(source);
    if (!wanted) return Outcome::NotSearched;

    std::vector<ScanRow> scanned;
    scanned.reserve(rows->size());
    for (const int32_t row : *rows) scanned.push_back(source.scanRow(*this, row));
    const RowScanResult result = scanRowsForMoment(scanned, MomentSeconds::of(*wanted));
    if (source.keepScanned) source.keepScanned(*this, *rows, result.rowsReached);
    if (result.dateError) raiseDateError();

    bool rowChanged = false;
    bool placed = false;
    if (result.found) {
        const int32_t at = *result.found;
        const FoundRow row = source.foundRow(*this, (*rows)[size_t(at)], scanned[size_t(at)], source);
        rowChanged = site_.source.CurEntry != at;
        source.select(*this, at);
        site_.continueEntry();
        // The search decodes through the live view's context, whose picture it then shows.
        placed = show(row.road->seek(*this, row, result.wanted.dateTime(), {site_.recording, site_.mpeg4}));
    }
    // The row click of another row stopped playback; it goes on from the picture found.
    if (playing && rowChanged && placed) site_.transport().playFromPosition();
    if (playDisabled) site_.transport().showPlayingControls();
    return placed ? Outcome::Placed : Outcome::NoMatch;
}

// A default-format disk's road follows the format of the block read last,
// before any row click of this search.
const TimeSearch::Road& TimeSearch::roadOnShow() const { return roadOf(site_.roads()); }

const TimeSearch::Road& TimeSearch::roadOf(const Roads& roads) const {
    return site_.recording.RecordFormat == records::kMpeg4RecordFormat ? *roads.mpeg4 : *roads.jpeg;
}

std::optional<std::span<const int32_t>> TimeSearch::fileRows(const TimeSearch& search) {
    const MarletSource& s = search.site_.source;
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

std::optional<std::span<const int32_t>> TimeSearch::diskRows(const TimeSearch& search) {
    const MarletSource& s = search.site_.source;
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
    return road.noMoment(*this);
}

std::optional<TDateTime> TimeSearch::formatIncorrect(const TimeSearch&) {
    ui::showQuillonBox(messageText(MessageText::FormatIncorrect), ui::MessageIcon::Information);
    return std::nullopt;
}

std::optional<TDateTime> TimeSearch::dateError(const TimeSearch&) { raiseDateError(); }

// --- The rows -------------------------------------------------------------------------------

namespace {

// A recording file whose start or end has the year 0 is passed over.
ScanRow scanOfFile(const TVodFileRow& file) {
    return {.passedOver = file.StartTime.Year == 0 || file.EndTime.Year == 0,
            .start = recorderMoment(file.StartTime),
            .end = recorderMoment(file.EndTime)};
}

}  // namespace

ScanRow TimeSearch::scanFileRow(const TimeSearch& search, int32_t row) {
    const std::vector<TVodFileRow>& files = search.site_.source.FileEntryTable;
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
    const SecondSearchResult found = row.road->seek(*this, row, result.wanted.dateTime(), {facts, decoder});
    return found.found == SecondFound::Picture ? Outcome::Placed : answerWithout(found);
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

TimeSearch::FoundRow TimeSearch::foundFileRow(const TimeSearch& search, int32_t row, const ScanRow& scanned,
                                              const Road&) {
    return search.fileRowOf(search.site_.source.FileEntryTable[size_t(row)], scanned);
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

void TimeSearch::selectFile(TimeSearch& search, int32_t listPosition) {
    search.site_.markRow(true, listPosition);
    if (search.site_.source.CurEntry != listPosition) search.site_.selectMarkedRow(true);
}

void TimeSearch::selectEntry(TimeSearch& search, int32_t listPosition) {
    search.site_.markRow(false, listPosition);
    if (search.site_.source.CurEntry != listPosition) search.site_.selectMarkedRow(false);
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
