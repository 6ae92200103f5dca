// Where in the current entry the viewer stands, as far as the entry itself
// tells it. The row selections (and the disk scan's end-time repair) set
// the entry: its bounds, duration and video standard; the views the size
// code of the picture they read; the form's reads of block headers and
// pictures (the fetch, the views, the time search) what these said about
// the recording. The position last fetched and the block
// whose audio started last are the picture fetch's own, and the block,
// picture and headers being read each reader's own PictureReadState.
#pragma once

#include <cstdint>

#include "storage/RecordingFacts.h"

struct MarletPosition {
    uint32_t EntryStart = 0;      // first sector of the current entry
    uint32_t EntryEnd = 0;        // last sector of the current entry
    uint32_t EntryDuration = 0;   // milliseconds
    int32_t PictureSizeCode = 0;  // of the picture read last, -1 when it could not be read
    int32_t VideoStandard = 0;    // 1 NTSC, 2 PAL
    TRecordingFacts Recording;    // of the block header and picture read last
};
