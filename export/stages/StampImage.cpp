// Scaling and stamping in memory.
#include "export/stages/StampImage.h"

#include <algorithm>
#include <cstdio>

#include "export/stages/StampFont.h"

namespace exporting {

std::string stampText(const StampTime& t) {
    // With day 3 and month 7 the text starts "03/07" when dayFirst is set and "07/03" otherwise.
    const int first = t.dayFirst ? t.day : t.month;
    const int second = t.dayFirst ? t.month : t.day;
    // snprintf cuts any longer text at the buffer's size, so wide field values cannot overrun it.
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", first, second, int(t.year), int(t.hour),
                  int(t.minute), int(t.second));
    return text;
}

std::vector<uint8_t> StampImage(const PixelView& source, int targetWidth, int targetHeight, const StampTime& time) {
    if (!source.valid() || targetWidth < 1 || targetHeight < 1 || targetWidth > kMaxStampSide ||
        targetHeight > kMaxStampSide)
        return {};
    std::vector<uint8_t> target(size_t(targetWidth) * size_t(targetHeight) * 4);
    // Nearest neighbour: target column j takes source column floor(j * sourceWidth / targetWidth),
    // capped at the last column. For example, 352 source columns into 720 gives a ratio of about
    // 0.489, so column 719 reads column 351.
    const double columnRatio = double(source.width) / targetWidth;
    const double rowRatio = double(source.height) / targetHeight;
    std::vector<int> sourceColumn(static_cast<size_t>(targetWidth));
    // The column map is the same for every row, so it is built once before the row loop.
    for (int j = 0; j < targetWidth; ++j) sourceColumn[size_t(j)] = std::min(int(j * columnRatio), source.width - 1);

    for (int i = 0; i < targetHeight; ++i) {
        const uint8_t* from = source.rowFromTop(std::min(int(i * rowRatio), source.height - 1));
        // Target row i from the top is stored at targetHeight - 1 - i, which gives bottom-up rows.
        // The source is read through rowFromTop, whatever its own row order.
        uint8_t* to = target.data() + size_t(targetHeight - 1 - i) * size_t(targetWidth) * 4;
        for (int j = 0; j < targetWidth; ++j, to += 4) {
            // Only the first three bytes of each source pixel are copied, in their order, so 3-
            // and 4-byte sources give the same layout with a zero fourth byte.
            const uint8_t* p = from + size_t(sourceColumn[size_t(j)]) * size_t(source.bytesPerPixel);
            to[0] = p[0];
            to[1] = p[1];
            to[2] = p[2];
            to[3] = 0;
        }
    }
    // The stamp is drawn last, over the scaled pixels.
    DrawStampText(kStampLeft, kStampTop, stampText(time), target.data(), targetWidth, targetHeight);
    return target;
}

int DrawStampText(int x, int y, const std::string& text, uint8_t* pixels, int width, int height) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int glyph = stampGlyphIndex(text[i]);
        if (glyph < 0) continue;
        // The 64-bit arithmetic keeps x + 12 i and y + row from overflowing with extreme positions
        // or long text.
        const int64_t left = int64_t(x) + int64_t(kGlyphWidth) * int64_t(i);
        for (int row = 0; row < kGlyphHeight; ++row) {
            const int64_t py = int64_t(y) + row;
            if (py < 0 || py >= height) continue;
            // Rows are counted from the top, so row py is stored at height - 1 - py in the
            // bottom-up buffer.
            uint8_t* line = pixels + size_t(height - 1 - py) * size_t(width) * 4;
            for (int column = 0; column < kGlyphWidth; ++column) {
                const int64_t px = left + column;
                const uint8_t code = stampGlyphPixel(StampFont[size_t(glyph)], column, row);
                // Clear pixels let the picture show through. Pixels outside the picture are
                // skipped one by one, so a glyph cut by an edge still draws its visible part.
                if (code == kStampClear || px < 0 || px >= width) continue;
                const uint8_t level = code == kStampWhite ? 255 : 0;
                uint8_t* p = line + size_t(px) * 4;
                p[0] = p[1] = p[2] = level;
                p[3] = 0;
            }
        }
    }
    return 0;
}

}  // namespace exporting
