// Where the views draw: the main form's back buffer in form coordinates.
// Views go through this small interface, so tests can record what a view
// drew and where.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace display {

class PictureCanvas {
public:
    virtual ~PictureCanvas() = default;

    // The whole picture stretched into the rectangle.
    virtual void stretchDraw(const QImage& picture, const QRect& target) = 0;
    // One line of overlay text whose top left corner is at the point, without background.
    virtual void drawText(QPoint topLeft, const QColor& colour, const QString& text) = 0;
};

// Draws into an image held by the caller (the form's back buffer).
class ImageCanvas final : public PictureCanvas {
public:
    explicit ImageCanvas(QImage& image) : image_(image) {}

    void stretchDraw(const QImage& picture, const QRect& target) override;
    void drawText(QPoint topLeft, const QColor& colour, const QString& text) override;

private:
    QImage& image_;
};

// The overlay's text: readable small print in the default typeface.
inline constexpr int kOverlayPixelSize = 11;

}  // namespace display
