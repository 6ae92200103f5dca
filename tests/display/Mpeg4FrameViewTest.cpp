// The MPEG-4 views' picture: the part of the frame each choice shows (a table
// of the whole frame and the quarters of both modes), the bitmap file it is
// taken from, and the pixels that reach the picture area the right way up.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/Mpeg4FrameView.h"
#include "storage/records/Le.h"
#include "tests/display/DisplayFixtures.h"

namespace {

using display::Mpeg4FrameChoice;
using display::Mpeg4Quarters;
using display_test::RecordingCanvas;

// QRect's two-point constructor takes an inclusive bottom-right corner, so one is subtracted from
// the exclusive right and bottom edges; ltrb(0, 2, 712, 576) is x 0..711 and y 2..575, 712 x 574.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// A bitmap file of width x height whose picture has four flat quarters.
std::vector<uint8_t> bitmapFile(int width, int height, const display_test::Quadrants& colours) {
    // 54 header bytes (14 of file header, 40 of info header), then width x 3 bytes per row with no
    // padding; that meets the bitmap format's four-byte row alignment only when width x 3 is a
    // multiple of four, as for 720 (2160 bytes).
    std::vector<uint8_t> file(54 + size_t(width) * size_t(height) * 3, 0);
    file[0] = 'B';
    file[1] = 'M';
    // The header fields are the pixel data offset (10), info header size (22 → 14), width (18), a
    // positive height (22) that makes the rows bottom-up, one plane (26) and 24 bits per pixel
    // (28).
    records::putLe32(file.data() + 10, 54);
    records::putLe32(file.data() + 14, 40);
    records::putLe32(file.data() + 18, uint32_t(width));
    records::putLe32(file.data() + 22, uint32_t(height));
    records::putLe16(file.data() + 26, 1);
    records::putLe16(file.data() + 28, 24);
    for (int y = 0; y < height; ++y) {
        // Picture row y is stored as file row height - 1 - y, so the top picture row is the last
        // row in the file.
        uint8_t* row = file.data() + 54 + size_t(height - 1 - y) * size_t(width) * 3;  // bottom-up
        for (int x = 0; x < width; ++x) {
            // The quarter index is 0 top-left, 1 top-right, 2 bottom-left and 3 bottom-right; on
            // 720 x 288, x 400 and y 100 give 0 + 1, the top-right colour.
            const QColor& c = colours[size_t((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1))];
            // Pixels are stored blue, green, red.
            row[3 * x] = uint8_t(c.blue());
            row[3 * x + 1] = uint8_t(c.green());
            row[3 * x + 2] = uint8_t(c.red());
        }
    }
    return file;
}

// One choice and the frame part it is expected to yield.
struct SourceCase {
    const char* name;
    Mpeg4FrameChoice choice;
    QRect source;  // empty: the channel has no part
};

// The size code gives the frame size and mpeg4FrameSource cuts the chosen part from it; size code
// 10 with channel 0 gives ltrb(0, 2, 712, 576), 712 x 574.
TEST(Mpeg4FrameView, EachChoiceShowsItsPartOfTheFrame) {
    const SourceCase cases[] = {
        {.name = "the whole frame but its top two rows and right eight columns",
         .choice = {.sizeCode = 10, .selChannel = 0}, .source = ltrb(0, 2, 712, 576)},
        {.name = "a 720 x 240 frame whole", .choice = {.sizeCode = 4, .selChannel = 0}, .source = ltrb(0, 2, 712, 240)},
        {.name = "Disk Mode's channel 2 leaves two rows more out at its bottom",
         .choice = {.sizeCode = 10, .selChannel = 2, .quarters = Mpeg4Quarters::Disk},
         .source = ltrb(360, 0, 712, 286)},
        {.name = "File Mode's channel 2", .choice = {.sizeCode = 10, .selChannel = 2, .quarters = Mpeg4Quarters::File},
         .source = ltrb(360, 0, 712, 288)},
        {.name = "Disk Mode's channel 3 of 720 x 480",
         .choice = {.sizeCode = 9, .selChannel = 3, .quarters = Mpeg4Quarters::Disk}, .source = ltrb(0, 240, 352, 478)},
        {.name = "File Mode's channel 4 of 720 x 288",
         .choice = {.sizeCode = 6, .selChannel = 4, .quarters = Mpeg4Quarters::File},
         .source = ltrb(360, 144, 712, 288)},
        {.name = "channel 5 has no quarter", .choice = {.sizeCode = 10, .selChannel = 5}, .source = QRect()},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = display::mpeg4FrameSize(c.choice.sizeCode);
        // ASSERT ends the whole test, so a size code without a frame fails before any later case
        // runs.
        ASSERT_TRUE(frame.has_value());
        const auto source = display::mpeg4FrameSource(c.choice, *frame);
        // value_or turns "no part" into an empty QRect, which is the expected value of the channel
        // 5 row.
        EXPECT_EQ(source.value_or(QRect()), c.source);
    }
    // Size codes 5 and -1 name no frame size.
    EXPECT_FALSE(display::mpeg4FrameSize(5).has_value());
    EXPECT_FALSE(display::mpeg4FrameSize(-1).has_value());
}

// Each file below differs from a good 720 x 288 file in one way: the wanted size, one byte short,
// 32 bits per pixel, or no bytes at all.
TEST(Mpeg4FrameView, OnlyABitmapOfTheFramesSizeIsTaken) {
    const std::vector<uint8_t> file = bitmapFile(720, 288, display_test::kQuadrants);
    EXPECT_FALSE(display::wrapBmpStream(file, QSize(720, 288)).isNull());
    EXPECT_TRUE(display::wrapBmpStream(file, QSize(720, 576)).isNull());
    // One byte short of 54 + 720 x 288 x 3.
    std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    EXPECT_TRUE(display::wrapBmpStream(cut, QSize(720, 288)).isNull());
    std::vector<uint8_t> other = file;
    // Offset 28 is the bit count; only 24 is accepted.
    records::putLe16(other.data() + 28, 32);
    EXPECT_TRUE(display::wrapBmpStream(other, QSize(720, 288)).isNull());
    EXPECT_TRUE(display::wrapBmpStream({}, QSize(720, 288)).isNull());
}

// The form's size; the picture area used below is placed from it.
const display::FormGeometry kForm{.width = 493, .height = 558};

// drawMpeg4Frame reports what it drew, and only Mpeg4Drawn::Frame puts a picture on the canvas.
TEST(Mpeg4FrameView, WhatIsDrawnForEachChoice) {
    const std::vector<uint8_t> file = bitmapFile(720, 576, display_test::kQuadrants);
    struct DrawCase {
        const char* name;
        Mpeg4FrameChoice choice;
        display::Mpeg4Drawn drawn;
    };
    const DrawCase cases[] = {
        {.name = "the frame", .choice = {.sizeCode = 10}, .drawn = display::Mpeg4Drawn::Frame},
        {.name = "a channel without a quarter", .choice = {.sizeCode = 10, .selChannel = 6},
         .drawn = display::Mpeg4Drawn::NoPart},
        {.name = "a size code of no frame", .choice = {.sizeCode = -1}, .drawn = display::Mpeg4Drawn::Nothing},
        {.name = "a stream of another size", .choice = {.sizeCode = 9}, .drawn = display::Mpeg4Drawn::Nothing},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        EXPECT_EQ(display::drawMpeg4Frame(canvas, file, c.choice, kForm), c.drawn);
        // Exactly one picture for Frame and none for NoPart or Nothing.
        ASSERT_EQ(canvas.pictures.size(), c.drawn == display::Mpeg4Drawn::Frame ? 1u : 0u);
        if (c.drawn != display::Mpeg4Drawn::Frame) continue;
        // The bitmap's rows are bottom-up, and the canvas is told so.
        EXPECT_TRUE(canvas.pictures[0].bottomUp);
        // 17 + 493 = 510 and 558 - 136 = 422, so the area is 493 x 392 at (17, 30).
        EXPECT_EQ(canvas.pictures[0].target, ltrb(17, 30, 493 + 17, 558 - 136));
    }
}

// A real QImage canvas, transparent at first, so drawn pixels can be read back.
TEST(Mpeg4FrameView, TheFrameReachesThePictureAreaTheRightWayUp) {
    const std::vector<uint8_t> file = bitmapFile(720, 576, display_test::kQuadrants);
    QImage form(823, 558, QImage::Format_ARGB32_Premultiplied);
    form.fill(Qt::transparent);
    display::ImageCanvas canvas(form);
    display::drawMpeg4Frame(canvas, file, {.sizeCode = 10}, kForm);
    const QRect area = ltrb(17, 30, 493 + 17, 558 - 136);
    for (size_t q = 0; q < 4; ++q) {
        // The centres of the area's four quarters: x 17 + 123 = 140 or 17 + 369 = 386, and y 30 +
        // 98 = 128 or 30 + 294 = 324. A picture drawn upside down would swap the top and bottom
        // colours.
        const int x = q % 2 == 0 ? area.left() + area.width() / 4 : area.left() + 3 * area.width() / 4;
        const int y = q < 2 ? area.top() + area.height() / 4 : area.top() + 3 * area.height() / 4;
        EXPECT_EQ(form.pixelColor(x, y), display_test::kQuadrants[q]) << q;
    }
    // Channel 3 of File Mode: the bottom-left quarter fills the area.
    display::drawMpeg4Frame(canvas, file, {.sizeCode = 10, .selChannel = 3, .quarters = Mpeg4Quarters::File}, kForm);
    EXPECT_EQ(form.pixelColor(area.topLeft()), display_test::kQuadrants[2]);
    EXPECT_EQ(form.pixelColor(area.bottomRight()), display_test::kQuadrants[2]);
    // Alpha 0 just left of the area shows that neither draw reached outside it.
    EXPECT_EQ(form.pixelColor(area.left() - 1, area.top()).alpha(), 0);
}

}  // namespace
