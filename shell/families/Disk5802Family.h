// The 5802 disk family's own operations, which its row of the viewer
// (Disk5802Family.cpp) names, for its other files and the tests.
#pragma once

#include <cstdint>

#include "shell/PictureFetch.h"
#include "shell/source/Draw.h"
#include "shell/source/TimeSearch.h"

namespace shell {

class RowSelection;

// How the live view fetches its pictures (Disk5802Fetch.cpp), and the read
// of an entry's first picture: the stream header at the sector and its first picture.
extern const FetchRoad kDisk5802Road;
EntryStart readStreamEntry(PictureFetch& fetch, int drive, uint32_t sector);

// The selection of the row on show (Disk5802Selection.cpp), of the "All"
// list or of the alarm list: the stream header its entry starts with and
// that header's pictures, sixteen cameras, and a range over the running
// numbers of its headers.
void select5802Entry(RowSelection& selection, PictureFetch& fetch, Draw draw);

// How the time search places the position in its recordings (Disk5802TimeSearch.cpp).
extern const TimeSearch::Road kDisk5802Search;

}  // namespace shell
