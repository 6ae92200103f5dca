// Pixel reads of a QImage for the code readers (the picture decoded by PICTOR
// or by the JPEG picture class ends up as a QImage on both sides).
#pragma once

#include <QImage>

#include "display/PixelSource.h"

namespace display {

class QImagePixelSource final : public PixelSource {
public:
    // Keeps a reference: the image must outlive the source.
    explicit QImagePixelSource(const QImage& image) : image_(image) {}

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }

private:
    PixelRgb pixelInside(int column, int row) const override;

    const QImage& image_;
};

}  // namespace display
