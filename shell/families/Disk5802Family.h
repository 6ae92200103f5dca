// The 5802 disk family's own operations, which its row of the viewer
// (Disk5802Family.cpp) names, for its other files and the tests.
#pragma once

#include "shell/source/Draw.h"
#include "shell/source/TimeSearch.h"

namespace shell {

class PictureFetch;
class RowSelection;

// The selection of the row on show (Disk5802Selection.cpp), of the "All"
// list or of the alarm list: the stream header its entry starts with and
// that header's pictures, sixteen cameras, and a range over the running
// numbers of its headers.
void select5802Entry(RowSelection& selection, PictureFetch& fetch, Draw draw);

// How the time search places the position in its recordings (Disk5802TimeSearch.cpp).
extern const TimeSearch::Road kDisk5802Search;

}  // namespace shell
