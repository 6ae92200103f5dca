// The default disk family's own operations, which its row of the viewer
// (DefaultDiskFamily.cpp) names, for its other files and the tests.
#pragma once

#include "shell/source/Draw.h"
#include "shell/source/TimeSearch.h"

namespace shell {

class PictureFetch;
class RowSelection;

// The selection of the row on show (DefaultDiskSelection.cpp): the entry's
// first picture, the view its recording format asks for, and a JPEG
// entry's duration checked against its pictures.
void selectDefaultEntry(RowSelection& selection, PictureFetch& fetch, Draw draw);

// How the time search places the position in a JPEG recording and in an
// MPEG-4 one (DefaultDiskTimeSearch.cpp).
extern const TimeSearch::Road kDefaultDiskJpegSearch;
extern const TimeSearch::Road kDefaultDiskMpeg4Search;

}  // namespace shell
