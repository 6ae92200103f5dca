// PICTOR's bitmaps as QImages: the view draws the decoder's own pixels
// without a copy, and the image releases the bitmap through PICTOR when its
// last copy goes.
#pragma once

#include <QImage>

#include <cstdint>
#include <span>

struct PictorBitmap;

namespace display {

// Takes the bitmap over; a null image for a null bitmap.
QImage adoptPictorBitmap(PictorBitmap* bitmap);

// LoadJPG on the record (or bare JPEG stream); a null image when PICTOR
// cannot decode it. A picture marked damaged is returned as decoded.
QImage decodeWithPictor(std::span<const uint8_t> stream);

}  // namespace display
