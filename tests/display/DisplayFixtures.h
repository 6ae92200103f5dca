// Pictures for the display tests: flat colours and quadrants of flat
// colours, encoded and wrapped into recorder picture records by the media
// writer, and a canvas that records what a view drew.
#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

#include "display/PictureCanvas.h"

namespace display_test {

using Quadrants = std::array<QColor, 4>;  // top left, top right, bottom left, bottom right

inline const Quadrants kQuadrants = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                                     QColor(220, 220, 60)};

std::vector<uint8_t> flatJpeg(int width, int height, const QColor& colour);
// Grey levels that climb 3 a column and 5 a line, up to white and down to
// black again: a part of the picture taken a line or a column off shows
// other pixels.
std::vector<uint8_t> slopeJpeg(int width, int height);
std::vector<uint8_t> quadrantJpeg(int width, int height, const Quadrants& colours);
// A picture record of the recorder (its fields say width x height) around the JPEG stream.
std::vector<uint8_t> pictureRecord(const std::vector<uint8_t>& jpeg, int width, int height);
// A four-picture record of four flat pictures of 352 x height / 2.
std::vector<uint8_t> fourPictureRecord(int height, const Quadrants& colours);

// True when the colours differ by at most tolerance in each of red, green and blue.
bool near(const QColor& a, const QColor& b, int tolerance = 12);

struct DrawnPicture {
    QSize size;  // of the whole picture handed over
    QRect source;
    QRect target;
    bool bottomUp = false;
};

class RecordingCanvas final : public display::PictureCanvas {
public:
    void stretchDraw(const QImage& picture, const QRect& source, const QRect& target) override {
        pictures.push_back({picture.size(), source, target});
    }
    void stretchDrawBottomUp(const QImage& picture, const QRect& source, const QRect& target) override {
        pictures.push_back({picture.size(), source, target, true});
    }
    void drawTexts(const std::vector<display::CanvasText>& drawn) override {
        texts.insert(texts.end(), drawn.begin(), drawn.end());
    }

    std::vector<DrawnPicture> pictures;
    std::vector<display::CanvasText> texts;
};

}  // namespace display_test
