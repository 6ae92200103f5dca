// The position of a picture recorded in a second inside one recording of a
// 5802 disk's stream. The header SearchDiskStreamTime finds for the second
// starts a search by running number for the first header that reaches it:
// the running numbers count every header, so headers lost between the last
// one before the second and the first one after it show, as do headers of
// that second none of whose pictures can be read.
#pragma once

#include <cstdint>

#include "storage/BlockTimeSearch.h"
#include "storage/RecorderMoments.h"
#include "storage/StreamSeek.h"

class TNoxTool;
struct TRecordingFacts;

// bar: the recording's bounds and the bar that shows it; start and end: its
// times. The caller's buffers keep the header read last; facts receive what
// the pictures read say about the recording.
SecondSearchResult SearchStreamSecond(TNoxTool& tool, TRecordingFacts& facts, int drive,
                                      const StreamSearchBuffers& buffers, const StreamBar& bar, TDateTime start,
                                      TDateTime end, TDateTime t);
