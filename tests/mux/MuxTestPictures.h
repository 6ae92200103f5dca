// Pictures for the channel-code reader tests: plain white pictures, inclusive
// rectangles, and a painter that stamps a code the way a multiplexer does.
#pragma once

#include <QColor>
#include <QImage>
#include <vector>

#include "display/MuxReaderTables.h"
#include "display/PixelSource.h"

namespace muxtest {

// Never a channel the readers store: shows that a reader left the value alone.
inline constexpr int kUntouched = 77;

inline const QColor kBlack{0, 0, 0};
inline const QColor kMidGrey{100, 100, 100};

// Columns and rows inclusive, as the readers' tables give them.
struct PaintedRect {
    int firstColumn;
    int firstRow;
    int lastColumn;
    int lastRow;
    QColor colour = kBlack;
};

QImage whitePicture(int width, int height = 48);
void paint(QImage& picture, const PaintedRect& rect);
void paint(QImage& picture, const std::vector<PaintedRect>& rects);

// Stamps `code` for the reader of `muxType` with the picture's coordinate set:
// the search strip's rows above `markRow` dark, then every cell whose bit
// calls for it dark. `markRow` is ignored by readers without a strip.
void paintMuxCode(QImage& picture, int muxType, int markRow, int code, const QColor& dark = kBlack);

// The first strip row for a reader with a strip (the mark row of a picture
// with nothing above its code), 0 otherwise.
int firstSearchRow(int muxType, int pictureWidth);

// Counts the reads that reach the picture, to show which calls read nothing.
class CountingPixelSource final : public display::PixelSource {
public:
    explicit CountingPixelSource(const QImage& image) : image_(image) {}
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    int reads() const { return reads_; }

private:
    display::PixelRgb pixelInside(int column, int row) const override;

    const QImage& image_;
    mutable int reads_ = 0;
};

}  // namespace muxtest
