/*
 * Draws pictures and overlay text into the caller's image for the views. A stretch takes the
 * nearest-pixel path when takesNearestStretch accepts the target image and nearestSource accepts
 * the picture; otherwise QPainter draws it. Every draw widens the caller's drawn rectangle through
 * touched. Nearest stretches also report what they covered to coveredOpaque, which keeps one
 * opaque rectangle by way of opaqueAfter.
 */
#include "display/PictureCanvas.h"

#include <QPainter>

#include "display/NearestStretch.h"
#include "display/PictorImage.h"

namespace display {

// Pixels are taken as they are, without smoothing, as the recorders' own
// players stretch them; it also keeps a picture's way to the screen short.
void ImageCanvas::stretchDraw(const QImage& picture, const QRect& source, const QRect& target) {
    if (image_.isNull() || picture.isNull() || target.isEmpty()) return;
    touched(target);
    if (takesNearestStretch(image_) && nearestSource(picture)) {
        coveredOpaque(stretchNearest(picture, source, image_, target));
        return;
    }
    QPainter painter(&image_);
    // Source replaces the target pixels, alpha included, instead of blending them over what an
    // earlier view left.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target, picture, source);
}

void ImageCanvas::stretchDrawBottomUp(const QImage& rowsBottomUp, const QRect& source, const QRect& target) {
    if (image_.isNull() || rowsBottomUp.isNull() || target.isEmpty()) return;
    if (takesNearestStretch(image_) && nearestSource(rowsBottomUp)) {
        // touched is called only in this branch, since the fallback stretchDraw calls it itself.
        touched(target);
        coveredOpaque(stretchNearest(rowsBottomUp, source, image_, target, RowOrder::BottomUp));
        return;
    }
    // The flipped copy has its rows top-down, so the source rectangle, counted from the picture's
    // top, applies to it unchanged.
    stretchDraw(rowsBottomUp.mirrored(), source, target);
}

bool PictureCanvas::stretchDrawJpeg(std::span<const uint8_t> jpeg, const QRect& source, const QRect& target) {
    const QImage picture = decodeWithPictor(jpeg);
    if (picture.isNull()) return false;
    stretchDraw(picture, source, target);
    return true;
}

bool ImageCanvas::stretchDrawJpeg(std::span<const uint8_t> jpeg, const QRect& source, const QRect& target) {
    // The base decodes the whole picture and then calls stretchDraw, which records the touched
    // area itself.
    if (image_.isNull() || target.isEmpty() || !takesNearestStretch(image_)) {
        return PictureCanvas::stretchDrawJpeg(jpeg, source, target);
    }
    // A picture that breaks off may have drawn some of its rows.
    touched(target);
    const JpegStretch stretched = stretchJpegNearest(jpeg, source, image_, target);
    coveredOpaque(stretched.drawn);
    // decoded may be false while stretched.drawn still holds rows drawn before the picture broke
    // off.
    return stretched.decoded;
}

void ImageCanvas::coveredOpaque(const QRect& drawn) {
    if (opaqueArea_ && !drawn.isEmpty()) *opaqueArea_ = opaqueAfter(*opaqueArea_, drawn);
}

void ImageCanvas::touched(const QRect& area) {
    // Clipped to the image, so the caller's rectangle never reaches outside the buffer.
    if (drawnArea_) *drawnArea_ |= area & image_.rect();
}

QRect opaqueAfter(const QRect& known, const QRect& drawn) {
    if (drawn.isEmpty() || known.contains(drawn)) return known;
    if (known.isEmpty() || drawn.contains(known)) return drawn;
    const auto area = [](const QRect& r) { return int64_t(r.width()) * r.height(); };
    // Example: known 100x50 (5000) and drawn 60x100 (6000), overlapping only partly, keep drawn;
    // equal areas keep known. The products are 64-bit, so large rectangles cannot overflow.
    return area(drawn) > area(known) ? drawn : known;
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
        QRect bounds;
        painter.drawText(QRect(text.topLeft, image_.size()), Qt::AlignLeft | Qt::AlignTop, text.text, &bounds);
        // Anti-aliased edges may reach a pixel past the text's box.
        touched(bounds.adjusted(-1, -1, 1, 1));
    }
}

}  // namespace display
