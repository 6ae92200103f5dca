#include "display/SplitViewBitmaps.h"

#include <QPainter>

namespace display {

void fitBitmap(QImage& bitmap, QSize size) {
    if (bitmap.size() == size && bitmap.format() == QImage::Format_RGB32) return;
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(Qt::black);
    if (!bitmap.isNull()) {
        QPainter painter(&fitted);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), bitmap);
    }
    bitmap = fitted;
}

}  // namespace display
