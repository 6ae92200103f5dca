#include "display/PictureCanvas.h"

#include <QPainter>

namespace display {

void ImageCanvas::stretchDraw(const QImage& picture, const QRect& target) {
    if (image_.isNull() || picture.isNull() || target.isEmpty()) return;
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}

void ImageCanvas::drawText(QPoint topLeft, const QColor& colour, const QString& text) {
    if (image_.isNull() || text.isEmpty()) return;
    QPainter painter(&image_);
    QFont font = painter.font();
    font.setPixelSize(kOverlayPixelSize);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(topLeft, QSize(image_.width(), image_.height())), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace display
