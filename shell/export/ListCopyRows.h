// The rows the list menu's Copy takes from a disk's list, the way the disk's
// family lists them: the rows of the type chosen, or a 5802 disk's rows or
// alarms up to what its list holds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "shell/source/RecordingListModel.h"
#include "shell/source/RecordingLists.h"
#include "shell/state/MarletSource.h"

namespace shell {

// A list's rows as Copy takes them, with the kind of list they come from.
struct CopiedList {
    RecordingListKind kind;
    std::vector<ListedRecording> rows;
};

// What Copy reads of the disk on show.
struct DiskListCopy {
    const MarletSource& source;
    RecordingLists::ListedEntry listed;  // how the family lists a row of its entry table
    bool alarmList;                       // the list of alarm records is the one chosen
    std::span<const uint8_t> alarmRecords;
    int32_t alarmCount;
};

// The rows Copy puts on the clipboard; none when the list chosen has no rows
// to copy, which the operator is then told.
using CopyDiskRows = std::optional<CopiedList> (*)(const DiskListCopy& list);
std::optional<CopiedList> copiedRowsOfType(const DiskListCopy& list);
std::optional<CopiedList> copied5802Rows(const DiskListCopy& list);

}  // namespace shell
