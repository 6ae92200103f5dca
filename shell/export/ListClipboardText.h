// The text the list menu's "Copy" puts on the clipboard: the recordings of
// the current list, tab-separated, as the list shows them.
#pragma once

#include <QString>

#include <span>

#include "shell/source/RecordingListModel.h"

namespace shell {

// A header line and one line per row (a running number of at least four
// digits, the start time, and the end time, the size in megabytes or the
// alarm's label), each ending in CR LF; an empty text for no rows.
QString ListClipboardText(RecordingListKind kind, std::span<const ListedRecording> rows, int videoStandard);

}  // namespace shell
