// Single-pixel reads of a decoded picture for the code readers. Every read is
// checked against the picture here, once, so no picture kind can hand a reader
// an unchecked toolkit read: a position outside the picture reads white, never
// dark, which is how the readers treat pictures narrower than their cells.
#pragma once

#include <cstdint>

namespace display {

struct PixelRgb {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
};

inline constexpr PixelRgb kOutsidePixel{255, 255, 255};

class PixelSource {
public:
    virtual ~PixelSource() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Column and row counted from the top left corner.
    PixelRgb pixel(int column, int row) const {
        if (column < 0 || row < 0 || column >= width() || row >= height()) return kOutsidePixel;
        return pixelInside(column, row);
    }

private:
    // Only called with a position inside the picture.
    virtual PixelRgb pixelInside(int column, int row) const = 0;
};

}  // namespace display
