// Where the views draw: the main form's back buffer in form coordinates.
// Views go through this small interface, so tests can record what a view
// drew and where.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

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
    // Lines of overlay text in order, each with its top left corner at its point, without background.
    virtual void drawTexts(const std::vector<CanvasText>& texts) = 0;
};

// Draws into an image held by the caller (the form's back buffer).
class ImageCanvas final : public PictureCanvas {
public:
    explicit ImageCanvas(QImage& image) : image_(image) {}

    void stretchDraw(const QImage& picture, const QRect& source, const QRect& target) override;
    void stretchDrawBottomUp(const QImage& rowsBottomUp, const QRect& source, const QRect& target) override;
    void drawTexts(const std::vector<CanvasText>& texts) override;

private:
    QImage& image_;
};

}  // namespace display
