// Writes a recording as blocks of the default format (also the blocks of a
// plain recording file): a TBlockHeader listing the optional audio part as
// item 0 and then the pictures, each item at its sector offset.
#pragma once

#include "tools/mediawriter/BlockCursor.h"
#include "tools/mediawriter/Recording.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

WrittenRecording writeDefaultBlocks(SparseImage& image, BlockCursor& cursor, const Recording& recording);

}  // namespace mediawriter
