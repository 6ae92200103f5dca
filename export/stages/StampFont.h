// The stamper's own pixel font: "0" to "9", ":" and "/", each 12 pixels wide
// and 16 rows high, white strokes two pixels wide with a black shadow to
// their right and below on a clear ground.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace exporting {

inline constexpr int kGlyphWidth = 12;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kGlyphBytes = kGlyphWidth * kGlyphHeight / 2;

// Pixel codes: a glyph leaves clear pixels as they are.
enum StampPixel : uint8_t { kStampClear = 0, kStampWhite = 1, kStampBlack = 2 };

// 16 rows from the top, 6 bytes a row, two pixels a byte, the left one in the
// high four bits. Glyph 0 to 9 are the digits, 10 is ":", 11 is "/".
using StampGlyph = std::array<uint8_t, kGlyphBytes>;
extern const std::array<StampGlyph, 12> StampFont;

// The glyph index of a character, -1 when the font has none.
int stampGlyphIndex(char c);

// The code of pixel (x, y) of a glyph, y counted from the top.
inline uint8_t stampGlyphPixel(const StampGlyph& glyph, int x, int y) {
    const uint8_t pair = glyph[size_t(y * kGlyphWidth / 2 + x / 2)];
    return x % 2 == 0 ? pair >> 4 : pair & 0x0F;
}

}  // namespace exporting
