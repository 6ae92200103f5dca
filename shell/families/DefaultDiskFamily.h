// The default disk family's own operations, which its row of the viewer
// (DefaultDiskFamily.cpp) names, for its other files and the tests.
#pragma once

#include <cstdint>

#include "shell/PictureFetch.h"
#include "shell/source/Draw.h"
#include "shell/source/TimeSearch.h"

namespace shell {

class RowSelection;

// How the live view fetches its pictures (DefaultDiskFetch.cpp), and the
// read of an entry's first picture: block 0's, or the next block's when
// block 0's header is not valid and the next one lies in the entry and is;
// the entry starts at block 0 either way.
extern const FetchRoad kDefaultDiskRoad;
EntryStart readDiskEntry(PictureFetch& fetch, int drive, uint32_t firstSector, uint32_t lastSector);

// The selection of the row on show (DefaultDiskSelection.cpp): the entry's
// first picture, the view its recording format asks for, and a JPEG
// entry's duration checked against its pictures.
void selectDefaultEntry(RowSelection& selection, PictureFetch& fetch, Draw draw);

// How the time search places the position in a JPEG recording and in an
// MPEG-4 one (DefaultDiskTimeSearch.cpp).
extern const TimeSearch::Road kDefaultDiskJpegSearch;
extern const TimeSearch::Road kDefaultDiskMpeg4Search;

}  // namespace shell
