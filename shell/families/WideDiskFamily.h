// The wide disk family's own operations, which its row of the viewer
// (WideDiskFamily.cpp) names, for its other files and the tests.
#pragma once

#include "shell/PictureFetch.h"
#include "shell/source/Draw.h"
#include "shell/source/TimeSearch.h"
#include "storage/RecordingReach.h"

namespace shell {

class RowSelection;

// How the live view fetches its pictures (WideDiskFetch.cpp), and the read
// of an entry's first picture: block 0's first picture item that is not
// marked skip, and how far the blocks the row claims hold the recording.
extern const FetchRoad kWideDiskRoad;
EntryStart readWideEntry(PictureFetch& fetch, int drive, const WideRowClaim& claim);

// The selection of the row on show (WideDiskSelection.cpp): the first
// picture of block 0 that is not marked skip, eight cameras in the cells of
// the split view, and the range over the blocks that hold the recording.
void selectWideEntry(RowSelection& selection, PictureFetch& fetch, Draw draw);

// How the time search places the position in its recordings (WideDiskTimeSearch.cpp).
extern const TimeSearch::Road kWideDiskSearch;

}  // namespace shell
