// A read-only look at a picture in memory: blue, green, red (and a fourth
// byte when there are four) per pixel, rows stored from the top or, as in a
// bitmap file, from the bottom. The export writers take both, so a decoded
// picture and a bitmap-file picture need no copy to reach them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace exporting {

struct PixelView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    int bytesPerPixel = 4;  // 3 or 4
    bool bottomUp = false;

    // Row y counted from the top of the picture.
    const uint8_t* rowFromTop(int y) const {
        const int stored = bottomUp ? height - 1 - y : y;
        return pixels + size_t(stored) * rowBytes;
    }
    const uint8_t* rowFromBottom(int y) const { return rowFromTop(height - 1 - y); }

    // True when the view describes a picture whose rows fit in its row size.
    bool valid() const {
        return pixels != nullptr && width > 0 && height > 0 && (bytesPerPixel == 3 || bytesPerPixel == 4) &&
               rowBytes >= size_t(width) * size_t(bytesPerPixel);
    }
};

}  // namespace exporting
