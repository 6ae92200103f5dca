#include "display/PictorImage.h"

#include <climits>

#include "decoders/pictor/pictor.h"

namespace display {
namespace {

void releaseBitmap(void* bitmap) { PictorReleaseBitmap(static_cast<PictorBitmap*>(bitmap)); }

// Four-component pictures keep K in the fourth byte, which a 32-bit QImage
// would take for its unused byte; they are rare enough to be copied into
// an image of their own.
QImage copiedFourComponentPicture(const PictorBitmap& bitmap) {
    QImage picture(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (picture.isNull()) return {};
    for (int row = 0; row < bitmap.height; ++row) {
        const unsigned char* from = bitmap.pixels + static_cast<size_t>(row) * static_cast<size_t>(bitmap.stride);
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int column = 0; column < bitmap.width; ++column) {
            to[column] = qRgb(from[4 * column + 2], from[4 * column + 1], from[4 * column]);
        }
    }
    return picture;
}

}  // namespace

QImage adoptPictorBitmap(PictorBitmap* bitmap) {
    if (!bitmap) return {};
    if (bitmap->bitsPerPixel != 24) {
        QImage picture = bitmap->bitsPerPixel == 32 ? copiedFourComponentPicture(*bitmap) : QImage();
        PictorReleaseBitmap(bitmap);
        return picture;
    }
    // BGR byte order is QImage's BGR888.
    return QImage(bitmap->pixels, bitmap->width, bitmap->height, bitmap->stride, QImage::Format_BGR888, releaseBitmap,
                  bitmap);
}

QImage decodeWithPictor(std::span<const uint8_t> stream) {
    if (stream.empty() || stream.size() > size_t(INT_MAX)) return {};
    return adoptPictorBitmap(LoadJPG(nullptr, stream.data(), static_cast<int>(stream.size())));
}

}  // namespace display
