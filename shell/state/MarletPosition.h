// Where in the current entry the viewer stands, as far as the entry itself
// tells it. Written by the recording-source concern (the disk scan's
// end-time repair and the row selections); the block, picture and headers
// being read are each reader's own PictureReadState.
#pragma once

#include <cstdint>

struct MarletPosition {
    uint32_t EntryEnd = 0;        // last sector of the current entry
    uint32_t EntryDuration = 0;   // milliseconds the current entry lasts
    int32_t LastAudioBlock = -1;  // block whose audio part was last started
    int32_t VideoStandard = 0;    // 1 NTSC, 2 PAL
};
