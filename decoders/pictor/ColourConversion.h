// Colour conversion of one row of full-resolution component planes into the
// destination's interleaved pixels, chosen from a table by the pair of the
// picture's colour and the destination's colour.
#pragma once

#include <cstdint>

namespace pictor {

using ColourRoutine = void (*)(const uint8_t* const planes[4], uint8_t* out, int width);

struct ColourConversion {
    ColourRoutine routine = nullptr;
    int channels = 0;  // bytes each output pixel takes
};

// The conversion for a picture of that colour and component count into that
// destination colour; routine is null when the table has none (nothing may
// be written then).
ColourConversion ConvertRowColour(int pictureColour, int destinationColour, int components);

// YCbCr to R, G, B by the usual equations (R = Y + 1.402 Cr, ...) in 16-bit
// fixed point, rounded to nearest; the vector routines reproduce exactly
// these values.
struct YccToRgb {
    static int red(int y, int cr) { return y + ((91881 * (cr - 128) + 32768) >> 16); }
    static int green(int y, int cb, int cr) { return y + ((-22554 * (cb - 128) - 46802 * (cr - 128) + 32768) >> 16); }
    static int blue(int y, int cb) { return y + ((116130 * (cb - 128) + 32768) >> 16); }
};

}  // namespace pictor
