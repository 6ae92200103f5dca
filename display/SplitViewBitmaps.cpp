/*
 * Fits the split views' bitmaps to a size and decodes records into channel bitmaps.
 */
#include "display/SplitViewBitmaps.h"

#include <QPainter>

#include "display/JpegPicture.h"

namespace display {

void fitBitmap(QImage& bitmap, QSize size) {
    // A bitmap of the right size but another format is still redrawn as RGB32.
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

bool decodeIntoChannel(std::span<const uint8_t> record, int channel, SplitViewBitmaps bitmaps,
                       SplitViewResult& result) {
    const JpegDecoded decoded = JpegPicture::decode(record);
    if (!decoded.ok()) {
        result.jpegError = decoded.errorCode;
        return false;
    }
    // Channels count from 1, so channel 1 fills element 0. The struct holds references, so this
    // write reaches the caller's array.
    bitmaps.ChannelBitmaps[size_t(channel - 1)] = decoded.picture;
    return true;
}

}  // namespace display
