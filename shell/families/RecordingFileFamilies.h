// The recording files' own operations, which their rows of the viewer
// (RecordingFileFamilies.cpp) name, for their other files and the tests: a
// plain file's and an NVR file's.
#pragma once

#include "shell/PictureFetch.h"
#include "shell/source/TimeSearch.h"

namespace shell {

// How the live view fetches a plain file's pictures (RecordingFileFetch.cpp)
// and an NVR file's (RecordingFileNvrFetch.cpp).
extern const FetchRoad kRecordingFileRoad;
extern const FetchRoad kNvrFileRoad;

// How the time search places the position in a plain file and in an NVR
// file (RecordingFileTimeSearch.cpp).
extern const TimeSearch::Road kRecordingFileSearch;
extern const TimeSearch::Road kNvrFileSearch;

}  // namespace shell
