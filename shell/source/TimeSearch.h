// The time search of the main form: the recording of the list on show that
// holds the moment of the date and time pickers, or starts at most ten
// minutes after it, is selected as a click on its row would select it, and
// the position moves to the picture recorded at that moment. The placement
// reads block headers, stream headers and pictures through a reading
// position of its own, so the live view's stays as the fetch left it.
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

private:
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

public:
    // How the search reads the rows of one kind of recording and places the
    // position in the row it found; a recording family's description names
    // the road its recordings take.
    struct Road {
        // The rows of the list on show, in list order; none when the list ends the search at once.
        std::optional<std::span<const int32_t>> (TimeSearch::*rows)() const;
        // The pickers hold no moment: none after telling the operator, or the class library's error.
        std::optional<TDateTime> (TimeSearch::*noMoment)() const;
        ScanRow (TimeSearch::*scanRow)(int32_t row) const;
        FoundRow (TimeSearch::*foundRow)(int32_t row, const ScanRow& scanned, const Road& listRoad) const;
        // A JPEG recording of a default-format disk without an end time ends
        // where it starts, in the table, for every row the scan reached.
        bool keepsStartAsEnd;
        void (TimeSearch::*select)(int32_t listPosition);
        // The position of a picture of the second in the row found, read
        // with the facts and the MPEG-4 decoding given.
        SecondSearchResult (TimeSearch::*seek)(const FoundRow& row, TDateTime t, const SearchReads& reads);
    };
    static const Road kRecordingFiles;
    static const Road kNvrFiles;
    static const Road kWideDisk;
    static const Road kDisk5802;
    static const Road kMpeg4DefaultDisk;
    static const Road kJpegDefaultDisk;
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

private:
    // The road of the recording family on show, chosen before any row click of the search.
    const Road& road() const;
    // Of a family's roads, the one the format of the block read last takes.
    const Road& roadOf(const Roads& roads) const;
    std::optional<std::span<const int32_t>> fileRows() const;
    // The File Mode list of a record type; none when it has no rows.
    static std::optional<std::span<const int32_t>> fileRowsOfType(const TIndexListArrays& lists,
                                                                  const TIndexCounts& counts, int recType);
    std::optional<std::span<const int32_t>> diskRows() const;
    std::optional<TDateTime> wantedMoment(const Road& road) const;
    std::optional<TDateTime> formatIncorrect() const;
    std::optional<TDateTime> dateError() const;
    ScanRow scanFileRow(int32_t row) const;
    ScanRow scan5802Row(int32_t row) const;
    ScanRow scanWideRow(int32_t row) const;
    ScanRow scanDefaultRow(int32_t row) const;
    ScanRow scanJpegDefaultRow(int32_t row) const;
    ScanRow scanEntryRow(std::span<const uint8_t> table, size_t rowBytes, int32_t row, bool startWithoutEnd) const;
    void keepStartAsEnd(std::span<const int32_t> rows, int32_t rowsReached);
    FoundRow foundFileRow(int32_t row, const ScanRow& scanned, const Road& listRoad) const;
    FoundRow fileRowOf(const TVodFileRow& file, const ScanRow& scanned) const;
    FoundRow found5802Row(int32_t row, const ScanRow& scanned, const Road& listRoad) const;
    FoundRow foundWideRow(int32_t row, const ScanRow& scanned, const Road& listRoad) const;
    FoundRow foundDefaultRow(int32_t row, const ScanRow& scanned, const Road& listRoad) const;
    FoundRow foundEntryRow(std::span<const uint8_t> table, size_t rowBytes, int32_t row, const ScanRow& scanned,
                           const Road& listRoad) const;
    void selectFile(int32_t listPosition);
    void selectEntry(int32_t listPosition);
    SecondSearchResult seekInFile(const FoundRow& row, TDateTime t, const SearchReads& reads);
    SecondSearchResult seekInNvrFile(const FoundRow& row, TDateTime t, const SearchReads& reads);
    SecondSearchResult seekInDefaultEntry(const FoundRow& row, TDateTime t, const SearchReads& reads);
    SecondSearchResult seekIn5802Entry(const FoundRow& row, TDateTime t, const SearchReads& reads);
    SecondSearchResult seekInWideEntry(const FoundRow& row, TDateTime t, const SearchReads& reads);
    // True when the position moved to the picture found.
    bool show(const SecondSearchResult& found);
    static Outcome answerWithout(const SecondSearchResult& found);
    void moveTo(int64_t position);

    Site site_;
    PictureReadState read_;
};

}  // namespace shell
