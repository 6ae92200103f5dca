/*
 * Looks through the rows in order for the first whose span holds the wanted moment, or that starts
 * just after it, skipping passed-over rows; a row with no start or end date stops the scan as a
 * date error.
 */
#include "storage/TimeSearchScan.h"

RowScanResult scanRowsForMoment(std::span<const ScanRow> rows, MomentSeconds wanted) {
    RowScanResult result{.found = std::nullopt, .wanted = wanted};
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScanRow& row = rows[i];
        result.rowsReached = int32_t(i + 1);
        if (row.passedOver) continue;
        if (!row.start || !row.end) {
            result.dateError = true;
            return result;
        }
        const MomentSeconds start = *row.start;
        const MomentSeconds end = *row.end;
        const MomentSeconds t = result.wanted;
        // Were the tolerance 5, a wanted moment of 100 takes a row starting at 104, and wanted
        // then becomes 104.
        const bool startsSoonAfter = t < start && start.value <= t.value + kTimeSearchToleranceSeconds;
        const bool holds = start <= t && t <= end;
        if (!holds && !startsSoonAfter) continue;
        if (startsSoonAfter) result.wanted = start;
        // A row found by its start that ends before it holds no moment at all.
        if (start <= end) result.found = int32_t(i);
        // The first matching row ends the scan, whether or not it was found.
        return result;
    }
    return result;
}
