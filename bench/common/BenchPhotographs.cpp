/*
 * Turns the installed wallpaper photographs into benchmark pictures: each is scaled to cover a
 * size, cut around its centre and converted to 8-bit RGB. panWindow then picks a moving window
 * from one, and packedRgb strips row padding to give plain bytes.
 */
#include "BenchPhotographs.h"

#include <QDir>

#include <algorithm>

namespace benchphotographs {

std::string folder() { return "/usr/share/backgrounds/mate/nature"; }

QImage covering(const std::string& name, int width, int height) {
    const QImage photograph(QString::fromStdString(folder() + "/" + name));
    if (photograph.isNull() || width <= 0 || height <= 0) return {};
    const QImage scaled = photograph.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A centred cut: a 1920 x 1080 photograph covering 800 x 640 scales to about 1138 x 640,
    // giving x = 169 and y = 0.
    const int x = (scaled.width() - width) / 2, y = (scaled.height() - height) / 2;
    return scaled.copy(x, y, width, height).convertToFormat(QImage::Format_RGB888);
}

std::vector<QImage> everyCovering(int width, int height) {
    std::vector<QImage> photos;
    const QDir photographs(QString::fromStdString(folder()));
    for (const QString& name : photographs.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        QImage photo = covering(name.toStdString(), width, height);
        if (!photo.isNull()) photos.push_back(std::move(photo));
    }
    return photos;
}

QImage panWindow(const QImage& photo, int step, int width, int height) {
    // The photograph must be larger than the window in both directions. With 800 x 640 and a 720 x
    // 576 window, step 90 wraps to x = 10 and y = 26.
    return photo.copy(step % (photo.width() - width), step % (photo.height() - height), width, height);
}

std::vector<uint8_t> packedRgb(const QImage& image) {
    const size_t rowBytes = size_t(image.width()) * 3;
    std::vector<uint8_t> rgb(rowBytes * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // QImage rows can carry padding past width x 3 bytes, so only that many bytes per row are
        // copied; this assumes the 3-byte format covering() gives.
        std::copy_n(image.constScanLine(y), rowBytes, rgb.begin() + ptrdiff_t(rowBytes) * y);
    }
    return rgb;
}

}  // namespace benchphotographs
