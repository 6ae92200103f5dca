// Writes a recording as blocks of the wide ("NVR") format, also the blocks of
// an NVR recording file: a TWideBlockHeader whose 8-byte items give each
// picture's channel, sector offset and time, with an optional audio record
// as the first item.
#pragma once

#include "tools/mediawriter/BlockCursor.h"
#include "tools/mediawriter/Recording.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

WrittenRecording writeWideBlocks(SparseImage& image, BlockCursor& cursor, const Recording& recording);

// The recorded channels of a wide recording, as the row's channel mask.
uint8_t wideChannelMask(const Recording& recording);

}  // namespace mediawriter
