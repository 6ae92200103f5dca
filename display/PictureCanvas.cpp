#include "display/PictureCanvas.h"

#include <QPainter>

#include <cstdint>
#include <cstring>
#include <vector>

namespace display {
namespace {

bool opaqueTarget(const QImage& image) {
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
}

bool nearestSource(const QImage& picture) {
    return picture.format() == QImage::Format_BGR888 || picture.format() == QImage::Format_RGB32;
}

// A BGR pixel read as four bytes: the fourth belongs to the next pixel, so
// the picture's last row, which has no next pixel for its last, is read byte
// by byte.
QRgb bgrPixel(const uchar* p) { return qRgb(p[2], p[1], p[0]); }
QRgb bgrPixelWide(const uchar* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return 0xFF000000u | (v & 0x00FFFFFFu);
}

void copyRows(const QImage& picture, QImage& image, const QRect& to, const std::vector<int>& columns,
              const std::vector<int>& rows) {
    const bool bgr = picture.format() == QImage::Format_BGR888;
    const int lastRow = picture.height() - 1;
    for (int y = to.top(); y <= to.bottom(); ++y) {
        const int row = rows[size_t(y - to.top())];
        const uchar* in = picture.constScanLine(row);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y)) + to.left();
        if (!bgr) {
            const QRgb* pixels = reinterpret_cast<const QRgb*>(in);
            for (size_t i = 0; i < columns.size(); ++i) out[i] = pixels[columns[i]] | 0xFF000000u;
        } else if (row < lastRow) {
            for (size_t i = 0; i < columns.size(); ++i) out[i] = bgrPixelWide(in + 3 * columns[i]);
        } else {
            for (size_t i = 0; i < columns.size(); ++i) out[i] = bgrPixel(in + 3 * columns[i]);
        }
    }
}

enum class RowOrder { TopDown, BottomUp };

// Each target pixel takes the source pixel its position falls on. The
// decoders' formats go straight into the 32-bit back buffer, with no
// converted copy of the whole picture on the way.
void stretchNearest(const QImage& picture, const QRect& source, QImage& image, const QRect& target,
                    RowOrder order = RowOrder::TopDown) {
    const QRect from = source & picture.rect();
    const QRect to = target & image.rect();
    if (from.isEmpty() || to.isEmpty()) return;
    std::vector<int> columns(size_t(to.width()));
    for (int x = to.left(); x <= to.right(); ++x) {
        columns[size_t(x - to.left())] = from.left() + int(int64_t(x - target.left()) * from.width() / target.width());
    }
    std::vector<int> rows(size_t(to.height()));
    for (int y = to.top(); y <= to.bottom(); ++y) {
        const int row = from.top() + int(int64_t(y - target.top()) * from.height() / target.height());
        rows[size_t(y - to.top())] = order == RowOrder::TopDown ? row : picture.height() - 1 - row;
    }
    copyRows(picture, image, to, columns, rows);
}

}  // namespace

// Pixels are taken as they are, without smoothing, as the recorders' own
// players stretch them; it also keeps a picture's way to the screen short.
void ImageCanvas::stretchDraw(const QImage& picture, const QRect& source, const QRect& target) {
    if (image_.isNull() || picture.isNull() || target.isEmpty()) return;
    if (opaqueTarget(image_) && nearestSource(picture)) {
        stretchNearest(picture, source, image_, target);
        return;
    }
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, picture, source);
}

void ImageCanvas::stretchDrawBottomUp(const QImage& rowsBottomUp, const QRect& source, const QRect& target) {
    if (image_.isNull() || rowsBottomUp.isNull() || target.isEmpty()) return;
    if (opaqueTarget(image_) && nearestSource(rowsBottomUp)) {
        stretchNearest(rowsBottomUp, source, image_, target, RowOrder::BottomUp);
        return;
    }
    stretchDraw(rowsBottomUp.mirrored(), source, target);
}

void ImageCanvas::drawTexts(const std::vector<CanvasText>& texts) {
    if (image_.isNull() || texts.empty()) return;
    QPainter painter(&image_);
    QFont font = painter.font();
    for (const CanvasText& text : texts) {
        if (font.pixelSize() != text.pixelSize) {
            font.setPixelSize(text.pixelSize);
            painter.setFont(font);
        }
        painter.setPen(text.colour);
        painter.drawText(QRect(text.topLeft, image_.size()), Qt::AlignLeft | Qt::AlignTop, text.text);
    }
}

}  // namespace display
