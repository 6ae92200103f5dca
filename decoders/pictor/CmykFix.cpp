// The CMYK to BGR pass of four-component pictures.
#include "CmykFix.h"

#include <cstddef>

namespace pictor {

void FixCmykToBgr(uint8_t* buffer, int width, int height)
{
    // Width is widened to size_t before multiplying, so the row stride and the row offsets are
    // computed in size_t rather than int.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        uint8_t* pixel = buffer + static_cast<size_t>(row) * stride;
        for (int x = 0; x < width; ++x, pixel += 4) {
            // All four bytes are read into locals before any write, because pixel[0] is
            // overwritten from the Y byte and pixel[2] from the C byte.
            const uint32_t c = pixel[0];
            const uint32_t m = pixel[1];
            const uint32_t y = pixel[2];
            const uint32_t k = pixel[3];
            // For example, Y 200 and K 128 give (25600 + 1) >> 8 = 100. The fourth byte is never
            // written, so it keeps K.
            pixel[0] = static_cast<uint8_t>((y * k + 1) >> 8);
            pixel[1] = static_cast<uint8_t>((m * k + 1) >> 8);
            pixel[2] = static_cast<uint8_t>((c * k + 1) >> 8);
        }
    }
}

}  // namespace pictor
