// Where in the current entry the viewer stands, as far as the entry itself
// tells it. The row selections (and the disk scan's end-time repair) set
// the entry: its bounds, duration and video standard. The picture fetch
// keeps LastScrollPos and LastAudioBlock, and the views the size code of
// the picture they read; a selection starts the fetch over by setting
// LastScrollPos to -1, and the time search, after its selection, sets it to
// 0 so that its move inside the entry is fetched as any later move is. The
// block, picture and headers being read are each reader's own
// PictureReadState.
#pragma once

#include <cstdint>

struct MarletPosition {
    uint32_t EntryStart = 0;      // first sector of the current entry
    uint32_t EntryEnd = 0;        // last sector of the current entry
    uint32_t EntryDuration = 0;   // milliseconds
    int32_t LastScrollPos = 0;    // position last fetched; -1: the next fetch is the entry's first
    int32_t LastAudioBlock = -1;  // block whose audio part was last started
    int32_t PictureSizeCode = 0;  // of the picture read last, -1 when it could not be read
    int32_t VideoStandard = 0;    // 1 NTSC, 2 PAL
};
