#include "shell/source/TimeSearch.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <cstring>

#include "shell/TMarlet.h"
#include "shell/common/MessageTexts.h"
#include "shell/common/SkinImage.h"
#include "shell/playback/Transport.h"
#include "shell/source/EntryRowFields.h"
#include "shell/source/ListRows.h"
#include "shell/source/SelectionRules.h"
#include "storage/DriveSectorReader.h"
#include "storage/EntryTimeSearch.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/WideEntryTimeSearch.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace shell {
namespace {

constexpr size_t kHeaderSearchBytes = 4194304;
constexpr size_t kStartTimeField = 0;  // default and wide rows
constexpr size_t kEndTimeField = 8;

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

// Row `row` of an entry table of rowBytes rows; empty when the table has no such row.
template <class Byte>
std::span<Byte> tableRow(std::span<Byte> table, size_t rowBytes, int32_t row) {
    if (row < 0 || size_t(row) >= table.size() / rowBytes) return {};
    return table.subspan(size_t(row) * rowBytes, rowBytes);
}

}  // namespace

// --- The search ---------------------------------------------------------------------------

void TimeSearch::run() {
    const SearchHold hold(form_.Source);
    const Branch source = branch();
    const std::optional<std::span<const int32_t>> rows = listRows(source);
    if (!rows) return;
    // Playback counts as running while the Play button is disabled, and
    // while the play timer runs.
    const bool playDisabled = !form_.btnPlay->isEnabled();
    const bool playing = playDisabled || form_.transport().playing();
    const std::optional<TDateTime> wanted = wantedMoment(source);
    if (!wanted) return;

    const std::vector<ScanRow> scanned = scanRows(source, *rows);
    const TimeSearchSource rules = source == Branch::RecordingFiles ? TimeSearchSource::RecordingFiles
                                   : source == Branch::JpegDefault  ? TimeSearchSource::JpegDefaultDisk
                                                                    : TimeSearchSource::Disk;
    const RowScanResult result = scanRowsForMoment(scanned, MomentSeconds::of(*wanted), rules);
    if (source == Branch::JpegDefault) keepStartAsEnd(*rows, result.rowsReached);
    if (result.dateError) raiseDateError();

    bool rowChanged = false;
    if (result.found) {
        const int32_t at = *result.found;
        const FoundRow row = foundRow(source, (*rows)[size_t(at)], scanned[size_t(at)]);
        rowChanged = form_.Source.CurEntry != at;
        select(source, at);
        place(source, row, result.wanted.dateTime());
    } else if (form_.Source.ShowNotFound != 0) {
        ui::showQuillonBox(messageText(MessageText::NoMatchFound), ui::MessageIcon::Information);
    }
    // The row click of another row stopped playback; it goes on from the picture found.
    if (playing && rowChanged) form_.transport().playFromPosition();
    if (playDisabled) form_.transport().showPlayingControls();
}

TimeSearch::Branch TimeSearch::branch() const {
    if (form_.FileMode->isChecked()) return Branch::RecordingFiles;
    switch (NoxTool.familyOf(form_.Source.CurDisk)) {
        case kWideFormat: return Branch::Wide;
        case kFormat5802: return Branch::Stream5802;
        default: break;
    }
    // The format of the block read last, before any row click of this search.
    if (form_.Position.Recording.RecordFormat == records::kMpeg4RecordFormat) return Branch::Mpeg4Default;
    return Branch::JpegDefault;
}

std::optional<std::span<const int32_t>> TimeSearch::listRows(Branch source) const {
    const MarletSource& s = form_.Source;
    const bool files = source == Branch::RecordingFiles;
    if (s.CurRecType < 0 || s.CurRecType >= kRecTypeCount) {
        return files ? std::nullopt : std::optional<std::span<const int32_t>>(std::span<const int32_t>());
    }
    const size_t type = size_t(s.CurRecType);
    const int32_t* list = files ? s.FileIndexLists[type].get() : s.DiskIndexLists[type].get();
    const int32_t count = std::min(files ? s.FileIndexCounts[type] : s.DiskIndexCounts[type], kIndexListCapacity);
    if (!list || count <= 0) {
        return files ? std::nullopt : std::optional<std::span<const int32_t>>(std::span<const int32_t>());
    }
    return std::span<const int32_t>(list, size_t(count));
}

// Each picker takes the focus in turn, as the operator would leave them;
// then their date and time, without milliseconds, make the moment.
std::optional<TDateTime> TimeSearch::wantedMoment(Branch source) const {
    form_.FocusPicker(form_.dtpDate);
    form_.FocusPicker(form_.dtpTime);
    const QDate date = form_.dtpDate->date();
    const QTime time = form_.dtpTime->time();
    const std::optional<TDateTime> moment =
        encodeMoment(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    if (moment) return moment;
    if (source != Branch::RecordingFiles) raiseDateError();
    ui::showQuillonBox(messageText(MessageText::FormatIncorrect), ui::MessageIcon::Information);
    return std::nullopt;
}

// --- The rows -------------------------------------------------------------------------------

std::vector<ScanRow> TimeSearch::scanRows(Branch source, std::span<const int32_t> rows) const {
    const MarletSource& s = form_.Source;
    std::vector<ScanRow> scanned;
    scanned.reserve(rows.size());
    for (const int32_t row : rows) {
        ScanRow scan{.passedOver = true, .start = std::nullopt, .end = std::nullopt};
        if (source == Branch::RecordingFiles) {
            if (row >= 0 && size_t(row) < s.FileEntryTable.size()) {
                const TVodFileRow& file = s.FileEntryTable[size_t(row)];
                scan = {.passedOver = file.StartTime.Year == 0 || file.EndTime.Year == 0,
                        .start = recorderMoment(file.StartTime),
                        .end = recorderMoment(file.EndTime)};
            }
        } else if (source == Branch::Stream5802) {
            const auto bytes = tableRow(std::span<const uint8_t>(s.EntryTable5802), sizeof(TEntryRow5802), row);
            if (const std::optional<TEntryRow5802> entry = TEntryRow5802::read(bytes)) {
                scan = {.passedOver = false,
                        .start = recorderMoment(entry->StartTime),
                        .end = recorderMoment(entry->EndTime)};
            }
        } else {
            const bool wide = source == Branch::Wide;
            const auto bytes = tableRow(std::span<const uint8_t>(wide ? s.EntryTableWide : s.EntryTable),
                                        wide ? sizeof(TEntryRowWide) : sizeof(TEntryRow), row);
            if (const std::optional<EntryFields> fields = entryFields(bytes)) {
                // A JPEG recording without an end time ends where it starts.
                const bool noEnd = source == Branch::JpegDefault && fields->end.Year == 0;
                scan = {.passedOver = false,
                        .start = recorderMoment(fields->start),
                        .end = recorderMoment(noEnd ? fields->start : fields->end)};
            }
        }
        scanned.push_back(scan);
    }
    return scanned;
}

// The rows the scan reached keep their start as their end in the table, until it is loaded again.
void TimeSearch::keepStartAsEnd(std::span<const int32_t> rows, int32_t rowsReached) {
    for (const int32_t row : rows.first(size_t(std::max(rowsReached, 0)))) {
        const std::span<uint8_t> bytes = tableRow(std::span<uint8_t>(form_.Source.EntryTable), sizeof(TEntryRow), row);
        if (bytes.empty() || (bytes[kEndTimeField] | bytes[kEndTimeField + 1]) != 0) continue;
        std::memcpy(bytes.data() + kEndTimeField, bytes.data() + kStartTimeField, TRecTime::kBytes);
    }
}

TimeSearch::FoundRow TimeSearch::foundRow(Branch source, int32_t row, const ScanRow& scanned) const {
    const MarletSource& s = form_.Source;
    FoundRow found;
    found.start = scanned.start->dateTime();
    found.end = scanned.end->dateTime();
    if (source == Branch::RecordingFiles) {
        const TVodFileRow& file = s.FileEntryTable[size_t(row)];
        found.path = file.FilePath;
        found.fileBytes = file.FileSize;
    } else if (source == Branch::Stream5802) {
        const auto entry =
            TEntryRow5802::read(tableRow(std::span<const uint8_t>(s.EntryTable5802), sizeof(TEntryRow5802), row));
        found.firstSector = entry->FirstSector;
        found.lastSector = entry->LastSector;
        found.stream = StreamBounds::fromRow5802(*entry);
    } else {
        const bool wide = source == Branch::Wide;
        const auto fields = entryFields(tableRow(std::span<const uint8_t>(wide ? s.EntryTableWide : s.EntryTable),
                                                 wide ? sizeof(TEntryRowWide) : sizeof(TEntryRow), row));
        found.firstSector = fields->firstSector;
        found.lastSector = fields->lastSector;
    }
    return found;
}

// --- Selection and placement ----------------------------------------------------------------

QTreeView* TimeSearch::listOf(Branch source) const {
    if (source == Branch::RecordingFiles) return form_.lstvwRec;
    if (source == Branch::Stream5802) return form_.ActiveDiskList();
    return form_.DisklstvwRec;
}

// The row is selected as the operator's click would select it; the click's
// work runs only for a row that is not the current entry already. The
// position then counts as fetched, so the placement's move is a later
// fetch inside the entry, not the entry's first.
void TimeSearch::select(Branch source, int32_t listPosition) {
    QTreeView* list = listOf(source);
    selectRow(list, listPosition);
    if (form_.Source.CurEntry != listPosition) {
        if (source == Branch::RecordingFiles) {
            form_.lstvwRecFileClick(list);
        } else {
            form_.NVRlstvwRecClick(list);
        }
    }
    form_.Fetch.continueEntry();
}

void TimeSearch::place(Branch source, const FoundRow& row, TDateTime t) {
    const int drive = form_.Source.CurDisk;
    // The placement decodes through the live view's context, whose picture
    // the search then shows.
    TRecordingFacts& facts = form_.Position.Recording;
    const EntrySearchContext context{NoxTool, read_.BlockHeader, &form_.Mpeg4, facts};
    EntrySearchResult entryResult;
    switch (source) {
        case Branch::RecordingFiles: {
            // The positions the bar holds for the file, and no more.
            const uint32_t maxpos = uint32_t(filePositionMaximum(row.fileBytes).value_or(0));
            const bool isJpeg = facts.RecordFormat != records::kMpeg4RecordFormat;
            entryResult =
                SearchFileEntryTime(context, form_.Source.CurEntry, isJpeg, maxpos, row.path, row.start, row.end, t);
            break;
        }
        case Branch::Mpeg4Default:
        case Branch::JpegDefault: {
            const uint32_t maxpos = uint32_t(defaultPositionMaximum(row.firstSector, row.lastSector));
            // The recording's own format decides how its pictures are read,
            // whatever block the disk tool read before.
            NoxTool.ReadBlockHeader(read_.BlockHeader, drive, row.firstSector, facts);
            const bool isJpeg = facts.RecordFormat != records::kMpeg4RecordFormat;
            entryResult = SearchDiskEntryTime(context, drive, isJpeg, maxpos, row.firstSector, row.start, row.end, t);
            break;
        }
        case Branch::Stream5802: {
            std::vector<uint8_t> window(kHeaderSearchBytes);
            DriveSectorReader sectors(NoxTool, drive);
            const StreamTimeResult found = SearchDiskStreamTime(sectors, {window, read_.StreamBlockHeader},
                                                                row.firstSector, row.lastSector, row.start, row.end, t);
            if (found.DateError) raiseDateError();
            moveTo(StreamBar{row.stream, form_.tbPicSel->minimum()}.position(found.PositionNumber));
            return;
        }
        case Branch::Wide: {
            const WideSearchResult found =
                SearchWideEntryTime(NoxTool, facts, read_.WideBlockHeader, drive, row.firstSector, row.lastSector, t);
            if (found.DateError) raiseDateError();
            if (found.Position) moveTo(*found.Position);
            return;
        }
    }
    if (entryResult.DateError) raiseDateError();
    if (entryResult.Position) moveTo(*entryResult.Position);
}

// Moving the position runs the picture fetch when it changes.
void TimeSearch::moveTo(int64_t position) {
    form_.tbPicSel->setValue(int(std::clamp<int64_t>(position, INT_MIN, INT_MAX)));
}

}  // namespace shell
