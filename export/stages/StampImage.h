// The date and time stamper: a picture scaled to the export size by nearest
// neighbour, with the recording's date and time burnt into its top left
// corner in our own pixel font. Pictures leave it as 32-bit pixels (blue,
// green, red, 0) in rows from the bottom, as a bitmap file stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/avi/PixelView.h"

namespace exporting {

struct StampTime {
    int16_t year;
    int8_t month;
    int8_t day;
    int8_t hour;
    int8_t minute;
    int8_t second;
    uint8_t dayFirst;  // 1: day before month, as PAL pictures show it
};
static_assert(sizeof(StampTime) == 8);

inline constexpr int kStampLeft = 8;
inline constexpr int kStampTop = 8;
// Export pictures are far smaller; the bound keeps a damaged size from
// asking for gigabytes.
inline constexpr int kMaxStampSide = 4096;

// "MM/DD/YYYY hh:mm:ss", or day first.
std::string stampText(const StampTime& time);

// The source scaled to the target size with the stamp at (8, 8); empty when
// the source is unusable or a target side is outside 1 to kMaxStampSide.
std::vector<uint8_t> StampImage(const PixelView& source, int targetWidth, int targetHeight, const StampTime& time);

// Draws the text into 32-bit bottom-up pixels, character i in the 12-column
// cell from x + 12 i, rows y to y + 15 from the top. Characters without a
// glyph leave their cell as it is. Pixels that would fall outside the
// picture are not drawn. Returns 0.
int DrawStampText(int x, int y, const std::string& text, uint8_t* pixels, int width, int height);

}  // namespace exporting
