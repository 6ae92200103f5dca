// Test pictures for the channel-code readers.
#include "MuxTestPictures.h"

#include <stdexcept>

namespace muxtest {

using namespace display;

// Format_RGB32 filled white leaves no pixel below any dark limit, so every count starts at zero.
QImage whitePicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

void paint(QImage& picture, const PaintedRect& rect) {
    for (int row = rect.firstRow; row <= rect.lastRow; ++row) {
        for (int column = rect.firstColumn; column <= rect.lastColumn; ++column) {
            // Bounds are inclusive, and pixels outside the picture are skipped, so a rectangle
            // reaching past the width or height is clipped.
            if (picture.valid(column, row)) picture.setPixelColor(column, row, rect.colour);
        }
    }
}

void paint(QImage& picture, const std::vector<PaintedRect>& rects) {
    for (const PaintedRect& rect : rects) paint(picture, rect);
}

static const MuxReaderRow& readerOf(int muxType) {
    const MuxReaderRow* reader = muxReaderForType(muxType);
    // Throwing keeps paintMuxCode and firstSearchRow from dereferencing a null row for an unknown
    // type.
    if (reader == nullptr) throw std::invalid_argument("no reader for this multiplexer type");
    return *reader;
}

void paintMuxCode(QImage& picture, int muxType, int markRow, int code, const QColor& dark) {
    const MuxReaderRow& reader = readerOf(muxType);
    const MuxCoordinateRow& set = muxCoordinatesFor(reader.id, picture.width());
    if (set.search) {
        // Paints the strip's rows from its first row through markRow - 1; when markRow equals that
        // first row, lastRow is below firstRow and nothing is painted.
        paint(picture, {set.search->firstColumn, set.search->firstRow, set.search->lastColumn, markRow - 1, dark});
    }
    const MuxCellLayout& cells = set.cells;
    const int rowBase = cells.rowsFrom == CellRowsFrom::MarkRow ? markRow : 0;
    for (int k = 0; k < reader.cellCount; ++k) {
        const bool bit = (code & reader.weights[k]) != 0;
        // A set bit is drawn dark only for sets whose bit one means many dark pixels; otherwise it
        // is the clear bits that get painted.
        const bool darkCell = bit == (cells.bitOneWhen == BitOneWhen::DarkCountAbove);
        if (!darkCell) continue;
        // Cell k is cell 0 moved k column steps and k row steps.
        paint(picture, {cells.firstColumn + k * cells.columnStep, rowBase + cells.firstRow + k * cells.rowStep,
                        cells.lastColumn + k * cells.columnStep, rowBase + cells.lastRow + k * cells.rowStep, dark});
    }
}

int firstSearchRow(int muxType, int pictureWidth) {
    const MuxCoordinateRow& set = muxCoordinatesFor(readerOf(muxType).id, pictureWidth);
    return set.search ? set.search->firstRow : 0;
}

PixelRgb CountingPixelSource::pixelInside(int column, int row) const {
    // reads_ is mutable so this const override can still count.
    ++reads_;
    const QRgb colour = image_.pixel(column, row);
    return {static_cast<uint8_t>(qRed(colour)), static_cast<uint8_t>(qGreen(colour)),
            static_cast<uint8_t>(qBlue(colour))};
}

}  // namespace muxtest
