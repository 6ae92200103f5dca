#include "storage/TimeSearchScan.h"

namespace {

bool contains(MomentSeconds start, MomentSeconds end, MomentSeconds t, TimeSearchSource source) {
    if (source == TimeSearchSource::JpegDefaultDisk) return start <= t && t <= end;
    return start <= t && t < end;
}

// The check once more with the final moment: it passes every row that holds
// the moment, and refuses a row found by its start whose end does not follow
// it (a recording file) or lies before it (a disk row).
bool confirmed(MomentSeconds start, MomentSeconds end, MomentSeconds t, TimeSearchSource source) {
    if (t < start) return false;
    return source == TimeSearchSource::RecordingFiles ? t < end : t <= end;
}

}  // namespace

RowScanResult scanRowsForMoment(std::span<const ScanRow> rows, MomentSeconds wanted, TimeSearchSource source) {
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
        const bool startsSoonAfter = t < start && start.value <= t.value + kTimeSearchToleranceSeconds;
        if (!contains(start, end, t, source) && !startsSoonAfter) continue;
        if (startsSoonAfter) result.wanted = start;
        if (confirmed(start, end, result.wanted, source)) result.found = int32_t(i);
        return result;
    }
    return result;
}
