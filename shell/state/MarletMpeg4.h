// The MPEG-4 decoder of the live view. Written by the MPEG-4 decoding of the
// main form; released with the form.
#pragma once

#include <cstdint>

struct MarletMpeg4 {
    int32_t Mpeg4Decoder = -1;  // decoder handle, -1 until the first MPEG-4 picture
};
