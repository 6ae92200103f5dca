// The rows the list menu's "Copy" puts on the clipboard, read from the
// recording source's tables in the order of the current type's index list.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "shell/source/RecordingListModel.h"
#include "shell/state/MarletSource.h"

namespace shell {

// The File Mode list's files: their start times and sizes.
std::vector<ListedRecording> clipboardFileRows(const MarletSource& source);
// The first count rows of the disk list: default and wide rows by their
// start and end times, 5802 entries by theirs. wideRows: the disk lists wide rows.
std::vector<ListedRecording> clipboardDiskRows(const MarletSource& source, RecordingListKind kind, int32_t count,
                                               bool wideRows);
// The first count alarm records of a 5802 disk.
std::vector<ListedRecording> clipboardAlarmRows(std::span<const uint8_t> records, int32_t count);

}  // namespace shell
