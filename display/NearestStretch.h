// The nearest-pixel stretch into a 32-bit image: each target pixel takes the
// source pixel its position falls on, without smoothing, as the recorders'
// own players stretch. Decoded pictures go straight into the image, a JPEG
// picture row by row as PICTOR makes it, with no converted copy of the whole
// picture on the way.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <span>

namespace display {

// True when the image takes the stretch: 32-bit pixels, each drawn opaque.
bool takesNearestStretch(const QImage& image);
// True when the stretch reads the picture's pixels itself.
bool nearestSource(const QImage& picture);

enum class RowOrder { TopDown, BottomUp };

// The source rectangle of the picture into the target rectangle, both cut to
// what exists. Returns the part of the image drawn (empty when nothing was).
QRect stretchNearest(const QImage& picture, const QRect& source, QImage& image, const QRect& target,
                     RowOrder order = RowOrder::TopDown);

struct JpegStretch {
    bool decoded = false;  // false: the picture cannot be decoded and nothing was drawn
    QRect drawn;           // the part of the image drawn
};

// The JPEG picture decoded by PICTOR and stretched as stretchNearest
// stretches LoadJPG's bitmap of it, pixel for pixel: the rows the stretch
// shows are made and drawn as the decoder reaches them, the others are not
// made, and rows the data did not reach are black, as in the bitmap.
JpegStretch stretchJpegNearest(std::span<const uint8_t> jpeg, const QRect& source, QImage& image,
                               const QRect& target);

}  // namespace display
