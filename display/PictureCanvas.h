// Where the views draw: the main form's back buffer in form coordinates.
// Views go through this small interface, so tests can record what a view
// drew and where.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace display {

// The overlay's text: readable small print in the default typeface.
inline constexpr int kOverlayPixelSize = 11;

struct CanvasText {
    QPoint topLeft;
    QColor colour;
    QString text;
    int pixelSize = kOverlayPixelSize;
};

class PictureCanvas {
public:
    virtual ~PictureCanvas() = default;

    // The source rectangle of the picture stretched into the target rectangle.
    virtual void stretchDraw(const QImage& picture, const QRect& source, const QRect& target) = 0;
    // The same for a picture whose rows are stored bottom-up, as bitmap files
    // keep them: the image's first row is the picture's last. The source
    // rectangle counts rows from the picture's top.
    virtual void stretchDrawBottomUp(const QImage& rowsBottomUp, const QRect& source, const QRect& target) = 0;
    // A JPEG picture decoded with PICTOR and drawn as stretchDraw draws the
    // decoded picture; false, with nothing drawn, when it cannot be decoded.
    virtual bool stretchDrawJpeg(std::span<const uint8_t> jpeg, const QRect& source, const QRect& target);
    // Lines of overlay text in order, each with its top left corner at its point, without background.
    virtual void drawTexts(const std::vector<CanvasText>& texts) = 0;
};

// Draws into an image held by the caller (the form's back buffer). Given a
// rectangle of the caller's, it keeps there a part of the image that its
// stretches covered with opaque pixels: the picture area shows such a part
// without painting what lies beneath it. Given another, it grows it to hold
// every pixel it draws, so that only that part need be cleared again.
class ImageCanvas final : public PictureCanvas {
public:
    explicit ImageCanvas(QImage& image, QRect* opaqueArea = nullptr, QRect* drawnArea = nullptr)
        : image_(image), opaqueArea_(opaqueArea), drawnArea_(drawnArea) {}

    void stretchDraw(const QImage& picture, const QRect& source, const QRect& target) override;
    void stretchDrawBottomUp(const QImage& rowsBottomUp, const QRect& source, const QRect& target) override;
    // Row by row as the picture is decoded, without a bitmap of the whole picture.
    bool stretchDrawJpeg(std::span<const uint8_t> jpeg, const QRect& source, const QRect& target) override;
    void drawTexts(const std::vector<CanvasText>& texts) override;

private:
    void coveredOpaque(const QRect& drawn);
    void touched(const QRect& area);

    QImage& image_;
    QRect* opaqueArea_;
    QRect* drawnArea_;
};

// The part of an image known to be opaque after an opaque rectangle was
// drawn into it: one rectangle, so when neither holds the other the larger
// is kept, which is still opaque throughout.
QRect opaqueAfter(const QRect& known, const QRect& drawn);

}  // namespace display
