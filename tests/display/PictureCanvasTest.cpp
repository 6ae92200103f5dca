// The back buffer's stretch: every target pixel takes the source pixel its
// position falls on, from the decoders' picture formats, and nothing outside
// the target or the buffer changes.
#include <gtest/gtest.h>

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
