// The row scan of the time search: over the rows of a recording list, in
// list order, the first row that holds the wanted moment or starts at most
// ten minutes after it. Only the rows the scan reaches are judged, so a row
// time that is no date stops the search only when the scan gets to it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "storage/RecorderMoments.h"

// A recording that starts this long after the wanted moment still counts as
// found, and the moment moves to its start.
inline constexpr int64_t kTimeSearchToleranceSeconds = 600;

struct ScanRow {
    bool passedOver = false;             // a recording file whose start or end has the year 0
    std::optional<MomentSeconds> start;  // none: the row's time is no date
    std::optional<MomentSeconds> end;
};

struct RowScanResult {
    std::optional<int32_t> found;  // the list position of the row found; none: no match
    MomentSeconds wanted;          // the wanted moment, moved to the start of a row found by its start
    int32_t rowsReached = 0;       // the rows the scan judged or passed over, the last one included
    bool dateError = false;        // a row reached has a time that is no date
};

// A row holds the moments from its start to its end, both included: the end
// a row shows is the time of its last picture, stream header or MPEG-4
// group, on every kind of list.
RowScanResult scanRowsForMoment(std::span<const ScanRow> rows, MomentSeconds wanted);
