// The MPEG-4 decoding of the live view: a decode context of its own, with the
// decoder the first MPEG-4 picture makes and the bitmap file the frames are
// decoded into. Its group, frames and bitmap file change only through its
// decodes, of the groups the picture fetch reads and the views hand it
// (TMarletViews.cpp), or those the time search reads; the callers of a decode
// choose its frame with setMpeg4WantedFrame. The form releases the decoder
// at shutdown.
#pragma once

#include "display/Mpeg4DecodeContext.h"

using MarletMpeg4 = display::Mpeg4DecodeContext;
