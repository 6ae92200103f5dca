// The time search of the main form: the recording of the list on show that
// holds the moment of the date and time pickers, or starts at most ten
// minutes after it, is selected as a click on its row would select it, and
// the position moves to the picture recorded at that moment. The placement
// reads block headers, stream headers and pictures through a reading
// position of its own, so the live view's stays as the fetch left it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/PictureReadState.h"
#include "storage/RecorderMoments.h"
#include "storage/StreamSeek.h"
#include "storage/TimeSearchScan.h"

class TMarlet;
class QTreeView;

namespace shell {

class TimeSearch {
public:
    explicit TimeSearch(TMarlet& form) : form_(form) {}

    // One search; a row or picture time that is no date escapes as the class
    // library's conversion error.
    void run();

private:
    // Where the rows come from, chosen before any row click of the search.
    enum class Branch { RecordingFiles, Wide, Stream5802, Mpeg4Default, JpegDefault };

    // What the placement needs of the row found.
    struct FoundRow {
        TDateTime start = 0;
        TDateTime end = 0;
        uint32_t firstSector = 0;
        uint32_t lastSector = 0;
        StreamBounds stream{};       // 5802 rows
        std::string path;            // recording files
        uint64_t fileBytes = 0;
    };

    Branch branch() const;
    // The rows of the list on show, in list order; none when File Mode shows no list.
    std::optional<std::span<const int32_t>> listRows(Branch branch) const;
    std::vector<ScanRow> scanRows(Branch branch, std::span<const int32_t> rows) const;
    void keepStartAsEnd(std::span<const int32_t> rows, int32_t rowsReached);
    FoundRow foundRow(Branch branch, int32_t row, const ScanRow& scanned) const;
    std::optional<TDateTime> wantedMoment(Branch branch) const;
    QTreeView* listOf(Branch branch) const;
    void select(Branch branch, int32_t listPosition);
    void place(Branch branch, const FoundRow& row, TDateTime t);
    void moveTo(int64_t position);

    TMarlet& form_;
    PictureReadState read_;
};

}  // namespace shell
