// The back buffer's stretch: every target pixel takes the source pixel its
// position falls on, from the decoders' picture formats, and nothing outside
// the target or the buffer changes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "DisplayFixtures.h"
#include "display/PictorImage.h"
#include "display/PictureCanvas.h"

namespace {

QColor colourAt(int x, int y) { return QColor(40 * x + 10, 60 * y + 20, 200 - 30 * x); }

QImage paletteOf(QImage::Format format) {
    QImage picture(5, 3, format);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) picture.setPixelColor(x, y, colourAt(x, y));
    }
    return picture;
}

TEST(ImageCanvas, StretchesEachSourcePixelIntoItsShareOfTheTarget) {
    for (const QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        QImage buffer(30, 20, QImage::Format_ARGB32_Premultiplied);
        buffer.fill(Qt::transparent);
        display::ImageCanvas canvas(buffer);
        // Columns 1..4 and rows 1..2 of the picture, each doubled, from (3, 4) on.
        canvas.stretchDraw(paletteOf(format), QRect(1, 1, 4, 2), QRect(3, 4, 8, 4));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                const bool inside = x >= 3 && x < 11 && y >= 4 && y < 8;
                const QColor seen = buffer.pixelColor(x, y);
                if (!inside) {
                    ASSERT_EQ(seen.alpha(), 0) << x << "," << y;
                    continue;
                }
                ASSERT_EQ(seen, colourAt(1 + (x - 3) / 2, 1 + (y - 4) / 2)) << x << "," << y;
            }
        }
    }
}

// A bitmap file's rows: the image's first row is the picture's bottom one.
TEST(ImageCanvas, BottomUpRowsAreDrawnTheRightWayUp) {
    for (const QImage::Format format : {QImage::Format_BGR888, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        const QImage stored = paletteOf(format).mirrored();
        QImage buffer(10, 6, QImage::Format_ARGB32_Premultiplied);
        buffer.fill(Qt::transparent);
        display::ImageCanvas canvas(buffer);
        // The picture's rows 1..2 (counted from its top), each doubled.
        canvas.stretchDrawBottomUp(stored, QRect(0, 1, 5, 2), QRect(0, 1, 10, 4));
        for (int y = 1; y < 5; ++y) {
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(buffer.pixelColor(x, y), colourAt(x / 2, 1 + (y - 1) / 2)) << x << "," << y;
        }
        EXPECT_EQ(buffer.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(buffer.pixelColor(0, 5).alpha(), 0);
    }
}

TEST(ImageCanvas, ATargetBeyondTheBufferIsCutAtItsEdge) {
    QImage buffer(6, 6, QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    display::ImageCanvas canvas(buffer);
    canvas.stretchDraw(paletteOf(QImage::Format_BGR888), QRect(0, 0, 5, 3), QRect(-5, -3, 20, 12));
    EXPECT_EQ(buffer.pixelColor(0, 0), colourAt(1, 0));
    EXPECT_EQ(buffer.pixelColor(5, 5), colourAt(2, 2));
    QImage null;
    display::ImageCanvas none(null);
    none.stretchDraw(paletteOf(QImage::Format_BGR888), QRect(0, 0, 5, 3), QRect(0, 0, 5, 3));
    EXPECT_TRUE(null.isNull());
}

}  // namespace

namespace {

QImage transparentBuffer() {
    QImage buffer(120, 90, QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    return buffer;
}

// The JPEG drawn row by row as it is decoded gives the buffer that the
// decoded bitmap's stretch gives, pixel for pixel; a frame whose data ends
// before its scan is black in both.
TEST(ImageCanvas, AJpegDrawnRowByRowEqualsItsDecodedBitmapStretched) {
    const std::vector<uint8_t> slope = display_test::slopeJpeg(96, 64);
    // A grey frame of 40 x 20 with no scan, as LoadJPG takes it.
    const std::vector<uint8_t> noScan = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x14, 0x00,
                                         0x28, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xD9};
    struct Case {
        const char* name;
        const std::vector<uint8_t>* jpeg;
        QRect source;
        QRect target;
    };
    const Case cases[] = {
        {"shrunk", &slope, QRect(0, 2, 96, 62), QRect(3, 4, 50, 40)},
        {"enlarged", &slope, QRect(10, 10, 20, 15), QRect(0, 0, 120, 90)},
        {"targetBeyondTheBuffer", &slope, QRect(0, 0, 96, 64), QRect(-10, -5, 100, 80)},
        {"sourceBeyondThePicture", &slope, QRect(80, 50, 40, 40), QRect(5, 5, 60, 60)},
        {"frameWithoutScan", &noScan, QRect(0, 0, 40, 20), QRect(7, 3, 80, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = display::decodeWithPictor(*c.jpeg);
        ASSERT_FALSE(picture.isNull());
        QImage expected = transparentBuffer();
        display::ImageCanvas(expected).stretchDraw(picture, c.source, c.target);
        QImage drawn = transparentBuffer();
        QRect opaque;
        EXPECT_TRUE(display::ImageCanvas(drawn, &opaque).stretchDrawJpeg(*c.jpeg, c.source, c.target));
        ASSERT_EQ(drawn, expected);
        EXPECT_EQ(opaque, c.target & drawn.rect());
    }
    QImage drawn = transparentBuffer();
    display::ImageCanvas(drawn).stretchDrawJpeg(noScan, QRect(0, 0, 40, 20), QRect(0, 0, 40, 20));
    EXPECT_EQ(drawn.pixel(10, 10), 0xFF000000u);
}

TEST(ImageCanvas, AJpegThatCannotBeDecodedDrawsNothing) {
    const std::vector<uint8_t> slope = display_test::slopeJpeg(32, 16);
    const std::vector<uint8_t> cut(slope.begin(), slope.begin() + 20);
    const std::vector<uint8_t> noJpeg(400, 0x55);
    for (const std::vector<uint8_t>* bytes : {&cut, &noJpeg}) {
        QImage buffer = transparentBuffer();
        QRect opaque;
        EXPECT_FALSE(display::ImageCanvas(buffer, &opaque).stretchDrawJpeg(*bytes, QRect(0, 0, 32, 16), buffer.rect()));
        EXPECT_EQ(buffer, transparentBuffer());
        EXPECT_TRUE(opaque.isEmpty());
    }
}

// Only the drawn area is cleared before the next picture: every pixel any
// draw changed lies inside it, also of a picture that breaks off, of a
// target beyond the buffer, and of texts up to the buffer's edge.
TEST(ImageCanvas, TheDrawnAreaHoldsEveryPixelDrawn) {
    const std::vector<uint8_t> slope = display_test::slopeJpeg(96, 64);
    const std::vector<uint8_t> cut(slope.begin(), slope.begin() + slope.size() / 2);
    const QImage picture = display::decodeWithPictor(slope);
    ASSERT_FALSE(picture.isNull());
    const std::vector<display::CanvasText> texts{{.topLeft = QPoint(30, 70), .colour = Qt::yellow, .text = "07/03/2006"},
                                                 {.topLeft = QPoint(100, 84), .colour = Qt::white, .text = "CH1"}};
    using Draw = std::function<void(display::ImageCanvas&)>;
    const std::pair<const char*, Draw> draws[] = {
        {"stretch", [&](auto& c) { c.stretchDraw(picture, QRect(0, 0, 96, 64), QRect(10, 5, 40, 30)); }},
        {"bottom up", [&](auto& c) { c.stretchDrawBottomUp(picture, QRect(0, 0, 96, 64), QRect(60, 40, 30, 20)); }},
        {"jpeg beyond the buffer", [&](auto& c) { c.stretchDrawJpeg(slope, QRect(0, 0, 96, 64), QRect(-8, -4, 50, 30)); }},
        {"jpeg cut short", [&](auto& c) { c.stretchDrawJpeg(cut, QRect(0, 0, 96, 64), QRect(20, 20, 96, 64)); }},
        {"texts", [&](auto& c) { c.drawTexts(texts); }},
    };
    for (const auto& [name, draw] : draws) {
        SCOPED_TRACE(name);
        QImage buffer = transparentBuffer();
        QRect drawn;
        display::ImageCanvas canvas(buffer, nullptr, &drawn);
        draw(canvas);
        EXPECT_NE(buffer, transparentBuffer());
        for (int y = 0; y < buffer.height(); ++y) {
            for (int x = 0; x < buffer.width(); ++x) {
                if (!drawn.contains(x, y)) ASSERT_EQ(buffer.pixel(x, y), 0u) << x << "," << y;
            }
        }
    }
}

}  // namespace
