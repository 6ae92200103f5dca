// The rows Copy takes from a disk's list, for the families that list by type
// and for 5802 disks.
#include "shell/export/ListCopyRows.h"

#include <algorithm>

namespace shell {
namespace {

// The rows of the type the filter has chosen, a type out of range read as the nearest.
int32_t chosenTypeCount(const MarletSource& source) {
    return source.DiskIndexCounts[size_t(std::clamp(source.CurRecType, 0, kRecTypeCount - 1))];
}

}  // namespace

std::optional<CopiedList> copiedRowsOfType(const DiskListCopy& list) {
    return CopiedList{.kind = RecordingListKind::DiskEntries,
                      .rows = RecordingLists::diskRowsOfType(list.source, chosenTypeCount(list.source), list.listed)
                                  .value_or(std::vector<ListedRecording>{})};
}

std::optional<CopiedList> copied5802Rows(const DiskListCopy& list) {
    const int32_t count =
        std::min(list.alarmList ? list.alarmCount : chosenTypeCount(list.source), RecordingLists::kMax5802Rows);
    if (count <= 0) return std::nullopt;
    if (list.alarmList) {
        return CopiedList{.kind = RecordingListKind::Alarms5802,
                          .rows = RecordingLists::alarmRows5802(list.alarmRecords, count)};
    }
    return CopiedList{.kind = RecordingListKind::Entries5802,
                      .rows = RecordingLists::diskRowsOfType(list.source, count, &RecordingLists::listed5802Entry)
                                  .value_or(std::vector<ListedRecording>{})};
}

}  // namespace shell
