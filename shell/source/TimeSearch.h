// The time search of the main form: the recording of the list on show that
// holds the moment of the date and time pickers, or starts at most ten
// minutes after it, is selected as a click on its row would select it, and
// the position moves to the picture recorded at that moment. The placement
// reads block headers, stream headers and pictures through a reading
// position of its own, so the live view's stays as the fetch left it. How a
// family's rows are read and its pictures placed is its road, filled in its
// own files (shell/families/) with the steps offered here.
#pragma once

#include <QDate>
#include <QTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <vector>

#include "shell/state/MarletMpeg4.h"
#include "shell/state/MarletSource.h"
#include "storage/BlockTimeSearch.h"
#include "storage/PictureReadState.h"
#include "storage/RecordingFacts.h"
#include "storage/RecorderMoments.h"
#include "storage/StreamSeek.h"
#include "storage/TimeSearchScan.h"

class TNoxTool;
class Mpeg4FrameDecoder;

namespace shell {

class Transport;

class TimeSearch {
public:
    struct Site;
    explicit TimeSearch(Site site);

    enum class Outcome {
        Placed,      // the row found is selected and the position moved to a picture of that second
        NoMatch,     // no row holds the moment (selection and position stay), or the row found holds no picture of it
        NotSearched  // an empty File Mode list, or pickers that hold no moment (the operator was told)
    };
    // One search; a row or picture time that is no date escapes as the class
    // library's conversion error. It never tells the operator of a miss:
    // that is the caller's, who may first have to answer someone else.
    Outcome run();

    // The outcome the search for `wanted` would have over the File Mode rows
    // of a folder not shown yet, in the list of the record type given:
    // Placed when a row holds the moment and a picture of it can be read.
    // Nothing on show changes. A time that is no date escapes as the class
    // library's conversion error, pictures that cannot be read as the read
    // error.
    Outcome searchFiles(std::span<const TVodFileRow> files, int recType, TDateTime wanted);

    struct Road;

    // What the placement needs of the row found.
    struct FoundRow {
        TDateTime start = 0;
        TDateTime end = 0;
        uint32_t firstSector = 0;
        uint32_t lastSector = 0;
        StreamBounds stream{};       // 5802 rows
        std::string path;            // recording files
        uint64_t fileBytes = 0;
        // The road that places the position in it: the list's, or a
        // recording file's own family's, as a folder may hold several.
        const Road* road = nullptr;
    };

    // What the search reads pictures with: the facts they leave and the
    // MPEG-4 decoding of their groups.
    struct SearchReads {
        TRecordingFacts& facts;
        Mpeg4FrameDecoder& mpeg4;
    };

    // How the search reads the rows of one kind of recording and places the
    // position in the row it found; a recording family's description names
    // the road its recordings take.
    struct Road {
        // The rows of the list on show, in list order; none when the list ends the search at once.
        std::optional<std::span<const int32_t>> (*rows)(const TimeSearch& search);
        // The pickers hold no moment: none after telling the operator, or the class library's error.
        std::optional<TDateTime> (*noMoment)(const TimeSearch& search);
        ScanRow (*scanRow)(const TimeSearch& search, int32_t row);
        FoundRow (*foundRow)(const TimeSearch& search, int32_t row, const ScanRow& scanned, const Road& listRoad);
        // What the scan leaves in the table of the rows it reached (the
        // rowsReached first of the rows); none where it leaves them as they are.
        void (*keepScanned)(TimeSearch& search, std::span<const int32_t> rows, int32_t rowsReached);
        void (*select)(TimeSearch& search, int32_t listPosition);
        // The position of a picture of the second in the row found, read
        // with the facts and the MPEG-4 decoding given.
        SecondSearchResult (*seek)(TimeSearch& search, const FoundRow& row, TDateTime t, const SearchReads& reads);
    };
    // The roads of a recording family: for JPEG recordings and for MPEG-4 ones.
    struct Roads {
        const Road* jpeg;
        const Road* mpeg4;
    };

    // The main form as the search sees it: the disk tool it reads through,
    // the recording source it reads and marks, the recording on show, the
    // live view's MPEG-4 decoding, and the controls it asks for the moment,
    // the rows and the position.
    struct Site {
        TNoxTool& tool;
        MarletSource& source;
        TRecordingFacts& recording;
        MarletMpeg4& mpeg4;
        std::function<Roads()> roads;  // those of the recording family on show
        std::function<Roads(const TVodFileRow& file)> fileRoads;  // those of a recording file's family
        // Each picker takes the focus in turn, as the operator would leave
        // them; then they give their date and time.
        std::function<std::pair<QDate, QTime>()> pickedMoment;
        // The row marked in the File Mode list or the disk list in use, and
        // the marked row's selection as its click runs it.
        std::function<void(bool fileList, int32_t listPosition)> markRow;
        std::function<void(bool fileList)> selectMarkedRow;
        std::function<void()> continueEntry;  // the fetch goes on inside the entry
        std::function<bool()> playEnabled;    // the Play button
        std::function<Transport&()> transport;
        std::function<int()> positionMinimum;  // the position bar
        std::function<void(int position)> setPosition;
    };

    // --- The steps the families' roads share, and what their own steps work with ------
    // The rows of the disk list on show (a list without rows finds no
    // match), or of the File Mode list.
    static std::optional<std::span<const int32_t>> diskRows(const TimeSearch& search);
    static std::optional<std::span<const int32_t>> fileRows(const TimeSearch& search);
    // Pickers that hold no moment: the class library's error (disks), or
    // "Format incorrect !" told (recording files).
    static std::optional<TDateTime> dateError(const TimeSearch& search);
    static std::optional<TDateTime> formatIncorrect(const TimeSearch& search);
    // A recording file's row; the file's own family, not the list's, places the position in it.
    static ScanRow scanFileRow(const TimeSearch& search, int32_t row);
    static FoundRow foundFileRow(const TimeSearch& search, int32_t row, const ScanRow& scanned, const Road& listRoad);
    // The row is selected as the operator's click would select it; the
    // click's work runs only for a row that is not the current entry
    // already. The position then counts as fetched, so the placement's move
    // is a later fetch inside the entry, not the entry's first.
    static void selectEntry(TimeSearch& search, int32_t listPosition);
    static void selectFile(TimeSearch& search, int32_t listPosition);
    // A row of a table of default or wide entry rows, by its start and end
    // (startWithoutEnd: one without an end time ends where it starts).
    ScanRow scanEntryRow(std::span<const uint8_t> table, size_t rowBytes, int32_t row, bool startWithoutEnd) const;
    FoundRow foundEntryRow(std::span<const uint8_t> table, size_t rowBytes, int32_t row, const ScanRow& scanned,
                           const Road& listRoad) const;
    // The row the scan passes over: one the table does not hold.
    static constexpr ScanRow kUnreadableRow{.passedOver = true, .start = std::nullopt, .end = std::nullopt};
    // Row `row` of an entry table of rowBytes rows; empty when the table has no such row.
    template <class Byte>
    static std::span<Byte> tableRow(std::span<Byte> table, size_t rowBytes, int32_t row) {
        if (row < 0 || size_t(row) >= table.size() / rowBytes) return {};
        return table.subspan(size_t(row) * rowBytes, rowBytes);
    }
    const Site& site() const { return site_; }
    // The search's own reading position.
    PictureReadState& reading() { return read_; }

private:
    // The road of the recording family on show, chosen before any row click of the search.
    const Road& roadOnShow() const;
    // Of a family's roads, the one the format of the block read last takes.
    const Road& roadOf(const Roads& roads) const;
    // The File Mode list of a record type; none when it has no rows.
    static std::optional<std::span<const int32_t>> fileRowsOfType(const TIndexListArrays& lists,
                                                                  const TIndexCounts& counts, int recType);
    std::optional<TDateTime> wantedMoment(const Road& road) const;
    FoundRow fileRowOf(const TVodFileRow& file, const ScanRow& scanned) const;
    // True when the position moved to the picture found.
    bool show(const SecondSearchResult& found);
    static Outcome answerWithout(const SecondSearchResult& found);
    void moveTo(int64_t position);

    Site site_;
    PictureReadState read_;
};

}  // namespace shell
