// The split views of wide disks, NVR recording files and 5802 disks: which
// part of a picture fills which cell, what the chosen channel shows, the
// names and titles drawn over the split view, and the pixels that reach the
// compositions and the picture area.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "display/EightChannelView.h"
#include "display/Layout5802View.h"
#include "display/TimeOverlay.h"
#include "tests/display/DisplayFixtures.h"

namespace {

using namespace display_test;

// Builds a QRect from exclusive right and bottom edges, as the expected rectangles are written:
// ltrb(0, 0, 352, 288) equals QRect(0, 0, 352, 288), whose right() is 351.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The main form's bitmaps as a view is handed them.
struct Bitmaps {
    QImage SplitBitmap;
    std::array<QImage, 16> ChannelBitmaps;
    std::array<QImage, 3> LayoutBitmaps;
    std::array<QString, 16> ChannelTitles;

    // The tests read these members after a call and expect the view's stores there, so what is
    // handed over must reach these members.
    display::SplitViewBitmaps handed() { return {SplitBitmap, ChannelBitmaps, LayoutBitmaps, ChannelTitles}; }
};

// An RGB32 image of one colour, used to mark what a view must leave alone or is to draw.
QImage filled(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The colour at the middle of each quarter of a rectangle.
QColor quarterOf(const QImage& image, const QRect& r, int q) {
    // An even q takes the left quarter line and a q below 2 the top one, so q 0 to 3 run top-left,
    // top-right, bottom-left, bottom-right. For ltrb(720, 576, 1440, 1152), q 3 reads (1260,
    // 1008).
    const int x = r.left() + (q % 2 == 0 ? r.width() / 4 : 3 * r.width() / 4);
    const int y = r.top() + (q < 2 ? r.height() / 4 : 3 * r.height() / 4);
    return image.pixelColor(x, y);
}

void expectQuadrants(const QImage& image, const QRect& cell) {
    // The quadrant pictures hold kQuadrants[0] to [3] in that same order, so each quarter of the
    // cell must show its own colour.
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(near(quarterOf(image, cell, q), kQuadrants[size_t(q)])) << q;
}

// Keeps the texts in the order the canvas received them, since the tests compare whole sequences,
// repeated halves included.
std::vector<QString> textsOf(const RecordingCanvas& canvas) {
    std::vector<QString> texts;
    for (const display::CanvasText& t : canvas.texts) texts.push_back(t.text);
    return texts;
}

// The form size that every frame uses; the expected drawing target ltrb(17, 30, 510, 422) is
// written from it as 493 + 17 and 558 - 136.
const display::FormGeometry kForm{.width = 493, .height = 558};
// The time the views give for the fixtures' records, compared both with the returned timeText and
// with the drawn texts.
const QString kTime = QStringLiteral("07/03/2006  09:05:03");

// The overlay is on unless a test turns it off to see the pictures alone.
display::ViewFrame frameOf(int videoStandard, bool osdOn = true) {
    return {.form = kForm, .videoStandard = videoStandard, .osdOn = osdOn};
}

// --- Wide disks and NVR files ---------------------------------------------------------------

TEST(EightChannelView, EachSizeFillsACellFromItsPartForItsStandard) {
    struct PartCase {
        int videoStandard;
        int sizeCode;
        QRect source;
    };
    // A null QRect stands for no part. That is the case for code 9 under standard 2, for code 10
    // under standard 1, and for standard 0 with either code.
    const PartCase cases[] = {
        {2, 5, ltrb(0, 0, 352, 288)},   {2, 14, ltrb(0, 0, 352, 272)}, {2, 6, ltrb(0, 0, 720, 288)},
        {2, 15, ltrb(0, 0, 720, 272)},  {2, 10, ltrb(0, 0, 720, 576)}, {1, 3, ltrb(0, 0, 352, 240)},
        {1, 11, ltrb(0, 0, 352, 224)},  {1, 4, ltrb(0, 0, 720, 240)},  {1, 12, ltrb(0, 0, 720, 224)},
        {1, 9, ltrb(0, 0, 720, 480)},   {1, 13, ltrb(0, 0, 720, 448)}, {2, 9, QRect()},
        {1, 10, QRect()},               {0, 6, QRect()},
    };
    for (const PartCase& c : cases) {
        EXPECT_EQ(display::eightChannelSource(c.videoStandard, c.sizeCode).value_or(QRect()), c.source)
            << c.videoStandard << " " << c.sizeCode;
    }
    // The split view is three cells of 720 across and three down: 3 x 576 = 1728 rows for standard
    // 2 and 3 x 480 = 1440 for standard 1.
    EXPECT_EQ(display::eightChannelSplitSize(2), QSize(2160, 1728));
    EXPECT_EQ(display::eightChannelSplitSize(1), QSize(2160, 1440));
}

struct CellCase {
    const char* name;
    int videoStandard;
    int channel;
    int sizeCode;
    QSize picture;
    QRect cell;
};

// Channels fill the three-by-three cells row by row: channel 5 is the middle cell, from (720,
// 576), and channel 7 under standard 1 is the bottom-left one, from (0, 960).
TEST(EightChannelView, APictureFillsItsChannelsCellAndTheSplitViewFillsTheArea) {
    const CellCase cases[] = {
        {.name = "PAL channel 5 of code 6", .videoStandard = 2, .channel = 5, .sizeCode = 6, .picture = {720, 288},
         .cell = ltrb(720, 576, 1440, 1152)},
        {.name = "NTSC channel 7 of code 13", .videoStandard = 1, .channel = 7, .sizeCode = 13,
         .picture = {720, 448}, .cell = ltrb(0, 960, 720, 1440)},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmaps bitmaps;
        // Filling the split view with one known grey first lets the loop below tell untouched
        // cells from drawn ones.
        const QColor held(90, 90, 90);
        bitmaps.SplitBitmap = filled(display::eightChannelSplitSize(c.videoStandard), held);
        const auto record = pictureRecord(quadrantJpeg(c.picture.width(), c.picture.height(), kQuadrants),
                                          c.picture.width(), c.picture.height());
        RecordingCanvas canvas;
        const display::SplitViewResult result = display::EightChannelView::show(
            canvas, record, {.sizeCode = c.sizeCode, .channel = c.channel}, frameOf(c.videoStandard, false),
            bitmaps.handed(), std::nullopt);
        EXPECT_EQ(result.jpegError, 0);
        EXPECT_TRUE(result.timeText.has_value());
        // The channel's own bitmap keeps the decoded picture at the size it was encoded.
        EXPECT_EQ(bitmaps.ChannelBitmaps[size_t(c.channel - 1)].size(), c.picture);
        expectQuadrants(bitmaps.SplitBitmap, c.cell);
        // Every other cell, the ninth among them, stays as the split view held it.
        for (int other = 1; other <= 9; ++other) {
            if (other == c.channel) continue;
            const QRect cell = display::eightChannelCell(c.videoStandard, other);
            // Compared exactly, as an untouched pixel must equal the fill colour bit for bit.
            EXPECT_EQ(bitmaps.SplitBitmap.pixelColor(cell.center()), held) << other;
        }
        ASSERT_EQ(canvas.pictures.size(), 1u);
        // The whole split view is drawn once, scaled into the form's picture area.
        EXPECT_EQ(canvas.pictures[0].size, display::eightChannelSplitSize(c.videoStandard));
        EXPECT_EQ(canvas.pictures[0].target, ltrb(17, 30, 493 + 17, 558 - 136));
    }
}

TEST(EightChannelView, AChosenChannelShowsItsLatestPictureWhateverChannelCame) {
    Bitmaps bitmaps;
    // Channel 3's latest picture is a small red one, unlike the 360 x 288 picture that arrives for
    // channel 5, so the drawn size shows which bitmap the view used.
    bitmaps.ChannelBitmaps[2] = filled({30, 20}, Qt::red);
    const auto record = pictureRecord(flatJpeg(360, 288, kQuadrants[1]), 360, 288);
    RecordingCanvas canvas;
    const std::array<QString, 8> names{"GATE"};
    display::EightChannelView::show(canvas, record, {.sizeCode = 5, .channel = 5, .selChannel = 3}, frameOf(2),
                                    bitmaps.handed(), names);
    // The arriving picture is still stored in its own channel's slot, index 4 for channel 5.
    EXPECT_EQ(bitmaps.ChannelBitmaps[4].size(), QSize(360, 288));
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0].size, QSize(30, 20));
    EXPECT_EQ(canvas.pictures[0].target, ltrb(17, 30, 493 + 17, 558 - 136));
    // One channel: the time alone, without names.
    EXPECT_EQ(textsOf(canvas), (std::vector<QString>{kTime, kTime}));
    // Showing one chosen channel leaves the split view unbuilt.
    EXPECT_TRUE(bitmaps.SplitBitmap.isNull());
}

TEST(EightChannelView, TheNamesGoWhereTheEightCaptionsGoAndAnEmptyNameDrawsNothing) {
    Bitmaps bitmaps;
    const auto record = pictureRecord(flatJpeg(720, 288, kQuadrants[0]), 720, 288);
    // Names belong to channels 1 to 8; empty ones are skipped, so three names give three captions
    // in each pass.
    std::array<QString, 8> names{"GATE", "", "YARD", "", "", "", "", "DOCK 3"};
    RecordingCanvas canvas;
    display::EightChannelView::show(canvas, record, {.sizeCode = 6, .channel = 1}, frameOf(2), bitmaps.handed(), names);
    // The texts come in two passes, each the time followed by the non-empty names in channel
    // order; the first pass sits one pixel right of and below the second.
    EXPECT_EQ(textsOf(canvas),
              (std::vector<QString>{kTime, "GATE", "YARD", "DOCK 3", kTime, "GATE", "YARD", "DOCK 3"}));
    const std::vector<display::OverlayText> places = display::channelCaptions(display::CaptionSet::Eight, kForm);
    // Each name sits at its own channel's caption place, so the places of empty names go unused:
    // YARD goes to place 2 and DOCK 3 to place 7.
    EXPECT_EQ(canvas.texts[5].topLeft, places[0].light);
    EXPECT_EQ(canvas.texts[6].topLeft, places[2].light);
    EXPECT_EQ(canvas.texts[7].topLeft, places[7].light);
    EXPECT_EQ(canvas.texts[1].topLeft, places[0].light + QPoint(1, 1));

    // An NVR file's view leaves the overlay to its caller.
    RecordingCanvas nvr;
    display::EightChannelView::show(nvr, record, {.sizeCode = 6, .channel = 1}, frameOf(2), bitmaps.handed(),
                                    std::nullopt);
    EXPECT_TRUE(nvr.texts.empty());
    EXPECT_EQ(nvr.pictures.size(), 1u);
}

// Standard 0 has no part for its size code, so nothing is decoded or drawn, and both passes repeat
// the time label passed in.
TEST(EightChannelView, WithoutAVideoStandardTheOverlayKeepsTheOldTime) {
    Bitmaps bitmaps;
    const auto record = pictureRecord(flatJpeg(720, 288, kQuadrants[0]), 720, 288);
    RecordingCanvas canvas;
    const display::SplitViewResult result = display::EightChannelView::show(
        canvas, record, {.sizeCode = 6, .channel = 1, .timeLabel = "earlier"}, frameOf(0), bitmaps.handed(),
        std::array<QString, 8>{});
    EXPECT_FALSE(result.timeText.has_value());
    EXPECT_TRUE(canvas.pictures.empty());
    EXPECT_TRUE(bitmaps.ChannelBitmaps[0].isNull());
    EXPECT_EQ(textsOf(canvas), (std::vector<QString>{"earlier", "earlier"}));
}

// Cut to 120 bytes, the picture fails in the JPEG class. The call returns a nonzero code and the
// time, still taken from the record, but draws neither the picture nor any text.
TEST(EightChannelView, APictureTheJpegClassCannotDecodeEndsTheCall) {
    Bitmaps bitmaps;
    auto record = pictureRecord(flatJpeg(720, 288, kQuadrants[0]), 720, 288);
    record.resize(120);
    RecordingCanvas canvas;
    const display::SplitViewResult result = display::EightChannelView::show(
        canvas, record, {.sizeCode = 6, .channel = 2}, frameOf(2), bitmaps.handed(), std::array<QString, 8>{});
    EXPECT_NE(result.jpegError, 0);
    EXPECT_EQ(result.timeText, kTime);
    EXPECT_TRUE(canvas.pictures.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

// --- 5802 disks ------------------------------------------------------------------------------

TEST(Layout5802View, EachSizeFillsACellFromItsPart) {
    struct PartCase {
        int sizeCode;
        QRect source;
        QSize cleanCopy;
    };
    // Codes 6 and 17 both take the 704 x 272 part, and codes 4 and 18 the 704 x 224 one; each pair
    // differs only in the size of its clean copy. Code 10 and -1 have no part.
    const PartCase cases[] = {
        {6, ltrb(0, 0, 704, 272), {720, 288}},  {17, ltrb(0, 0, 704, 272), {704, 272}},
        {4, ltrb(0, 0, 704, 224), {720, 240}},  {18, ltrb(0, 0, 704, 224), {704, 224}},
        {10, QRect(), QSize()},                 {-1, QRect(), QSize()},
    };
    for (const PartCase& c : cases) {
        const auto part = display::layout5802Part(c.sizeCode);
        EXPECT_EQ(part ? part->source : QRect(), c.source) << c.sizeCode;
        EXPECT_EQ(part ? part->cleanCopy : QSize(), c.cleanCopy) << c.sizeCode;
    }
    // Cells are 704 x 544 and tile four across and four down. Cell 6 is column 1, row 1 counting
    // from zero, at (704, 544), and cell 16 is at (3 x 704, 3 x 544) = (2112, 1632).
    EXPECT_EQ(display::layout5802Cell(16), ltrb(2112, 1632, 2816, 2176));
    EXPECT_EQ(display::layout5802Cell(6), ltrb(704, 544, 1408, 1088));
}

// Overwrites the bytes from offset 40 on with the given bytes and leaves the rest of the record as
// it was.
std::vector<uint8_t> withTitleBytes(std::vector<uint8_t> record, const std::vector<uint8_t>& title) {
    std::copy(title.begin(), title.end(), record.begin() + 40);
    return record;
}

TEST(Layout5802View, ATitleIsReadFromByte40ToItsNulButNeverPastByte63) {
    const auto record = pictureRecord(flatJpeg(704, 288, kQuadrants[0]), 704, 288);
    struct TitleCase {
        const char* name;
        std::vector<uint8_t> bytes;
        QString title;
    };
    // Twenty-four A fill offsets 40 to 63, so the Z at 64 lies past the last byte a title may
    // take.
    std::vector<uint8_t> full(24, 'A');
    full.push_back('Z');  // byte 64
    // The first case shows that nothing after the NUL is read, and the third that byte 0xC9 is
    // taken as the Latin-1 character of that code.
    const TitleCase cases[] = {
        {.name = "ended by a NUL", .bytes = {'L', 'O', 'B', 'B', 'Y', 0, 'X'}, .title = "LOBBY"},
        {.name = "24 bytes without a NUL", .bytes = full, .title = QString(24, 'A')},
        {.name = "Latin-1", .bytes = {'C', 0xC9, 'D', 0}, .title = QString::fromUtf8("C\u00C9D")},
        {.name = "empty", .bytes = {0}, .title = ""},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(display::channelTitleOf(withTitleBytes(record, c.bytes)), c.title) << c.name;
    }
    // A record of only 40 bytes has no title bytes and yields no title.
    EXPECT_EQ(display::channelTitleOf(std::vector<uint8_t>(40, 'A')), QString());
}

TEST(Layout5802View, TheTimeAndTitlesSitAtTheirPlacesInTheirSize) {
    std::array<QString, 16> titles;
    titles[5] = "LOBBY";
    const std::vector<display::CanvasText> texts =
        display::layout5802Overlay(kTime, titles, QSize(1024, 768), true);
    // Thirty-four texts: the time and sixteen titles as shadows, then the same seventeen in the
    // light colour, so title k's shadow is at index k and its light copy at 17 + k.
    ASSERT_EQ(texts.size(), 34u);
    EXPECT_EQ(texts[0].topLeft, QPoint(3, 3));
    EXPECT_EQ(texts[0].colour, QColor(0, 0, 0));
    EXPECT_EQ(texts[17].topLeft, QPoint(0, 0));
    EXPECT_EQ(texts[17].colour, QColor(242, 242, 234));
    // The size depends on the form and on whether it is maximised: 75 pixels for the maximised
    // 1024 x 768 form, 88 for the unmaximised 823 x 558 one.
    EXPECT_EQ(texts[0].pixelSize, 75);
    // Title 6: column 2, row 2.
    const display::CanvasText& shadow = texts[1 + 5];
    const display::CanvasText& light = texts[18 + 5];
    EXPECT_EQ(shadow.text, "LOBBY");
    // The position is checked to within one pixel; the light copy is the shadow moved 3 up and 3
    // left.
    EXPECT_LE(std::abs(shadow.topLeft.x() - 1024), 1);
    EXPECT_LE(std::abs(shadow.topLeft.y() - 988), 1);
    EXPECT_EQ(light.topLeft, shadow.topLeft - QPoint(3, 3));
    EXPECT_EQ(display::layout5802Overlay(kTime, titles, QSize(823, 558), false)[0].pixelSize, 88);
}

// The sample disk's titles, and one of the 24 bytes a title may take, in
// every column, drawn at both sizes: each stays inside its cell, short ones
// where and as large as the overlay puts them, long ones smaller and, when
// even half the size is too wide, cut short.
TEST(Layout5802View, EveryTitleStaysInsideItsCell) {
    // Title 15 fills all 24 bytes with W, so it must come out cut even at half size.
    const std::array<QString, 16> titles = {"LOBBY", "ENTRANCE", "GATE 1",  "GATE 2",   "PARKING", "STAIRS",
                                            "HALL",  "OFFICE",   "STORE",   "LOADING",  "YARD",    "ROOF",
                                            "LIFT",  "CORRIDOR", QString(24, 'W'), "BACK DOOR"};
    struct Size {
        QSize form;
        bool maximised;
        int pixels;
    };
    for (const Size& size : {Size{{823, 558}, false, 88}, Size{{1024, 768}, true, 75}}) {
        const std::vector<display::CanvasText> texts =
            display::layout5802Overlay(kTime, titles, size.form, size.maximised);
        // The same overlay without titles gives the places a title takes, so each title's position
        // can be checked against it whatever the title's length.
        const std::vector<display::CanvasText> plain =
            display::layout5802Overlay(kTime, std::array<QString, 16>{}, size.form, size.maximised);
        // All texts are drawn onto a black composition, so the pixels right of each cell can be
        // checked for any of them.
        QImage composition(display::kComposition5802, QImage::Format_RGB32);
        composition.fill(Qt::black);
        display::ImageCanvas(composition).drawTexts(texts);
        for (int k = 1; k <= 16; ++k) {
            const display::CanvasText& shadow = texts[size_t(k)];
            const display::CanvasText& light = texts[size_t(17 + k)];
            const QString where = QStringLiteral("title %1 at %2 points").arg(k).arg(size.pixels);
            SCOPED_TRACE(where.toStdString());
            EXPECT_EQ(shadow.topLeft, plain[size_t(k)].topLeft);
            EXPECT_EQ(light.topLeft, shadow.topLeft - QPoint(3, 3));
            EXPECT_EQ(light.text, shadow.text);
            EXPECT_EQ(light.pixelSize, shadow.pixelSize);
            QFont font;
            font.setPixelSize(shadow.pixelSize);
            const QRect cell = display::layout5802Cell(k);
            // At the size used, the title's width must end no later than the cell's last column.
            EXPECT_LE(shadow.topLeft.x() + QFontMetrics(font).horizontalAdvance(shadow.text), cell.right() + 1);
            const QString title = titles[size_t(k - 1)];
            EXPECT_GE(shadow.pixelSize, size.pixels / 2);
            EXPECT_LE(shadow.pixelSize, size.pixels);
            // A title of at most five characters keeps its text and the full size. The 24-byte
            // title drops to exactly half and ends in an ellipsis. The others keep their text and
            // may shrink.
            if (title.size() <= 5) {
                EXPECT_EQ(shadow.text, title);
                EXPECT_EQ(shadow.pixelSize, size.pixels);
            } else if (title.size() == 24) {
                EXPECT_EQ(shadow.pixelSize, size.pixels / 2);
                EXPECT_TRUE(shadow.text.endsWith(QChar(0x2026)));
            } else {
                EXPECT_EQ(shadow.text, title);
            }
            // These three titles must come out smaller than the full size.
            if (title == "ENTRANCE" || title == "CORRIDOR" || title == "BACK DOOR") {
                EXPECT_LT(shadow.pixelSize, size.pixels);
            }
            // Nothing of it in the next cell, in the rows the titles take.
            if (k % 4 != 0) {
                const QRect next(cell.right() + 1, shadow.topLeft.y(), 64, 100);
                for (int y = next.top(); y <= next.bottom(); ++y) {
                    for (int x = next.left(); x <= next.right(); ++x) {
                        ASSERT_EQ(composition.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
                    }
                }
            }
        }
    }
}

// Writes the title and its ending NUL from offset 40, so an empty title is a single NUL.
std::vector<uint8_t> titled(const std::vector<uint8_t>& jpeg, int width, int height, const char* title) {
    std::vector<uint8_t> record = pictureRecord(jpeg, width, height);
    std::memcpy(record.data() + 40, title, std::strlen(title) + 1);
    return record;
}

// A stream header of one picture.
display::SplitViewResult showOne5802(display::PictureCanvas& canvas, std::span<const uint8_t> record,
                                     const display::Layout5802Choice& choice, const display::ViewFrame& frame,
                                     display::SplitViewBitmaps bitmaps) {
    // The view draws in finish, not in place, so showing one picture takes place and then finish,
    // in that order.
    display::Layout5802View view(canvas, frame, bitmaps);
    const display::SplitViewResult result = view.place(record, choice);
    view.finish();
    return result;
}

display::Layout5802Choice choiceOf(int sizeCode, int channel, int selChannel = 0) {
    // Every choice uses the unmaximised 823 x 558 form; a selChannel of 0 chooses no single
    // channel.
    return {.sizeCode = sizeCode, .channel = channel, .selChannel = selChannel, .formSize = {823, 558}};
}

TEST(Layout5802View, APictureShowsInItsCellAtOnceWithItsTitle) {
    Bitmaps bitmaps;
    const auto record = titled(quadrantJpeg(704, 288, kQuadrants), 704, 288, "YARD");
    RecordingCanvas canvas;
    const display::SplitViewResult result =
        showOne5802(canvas, record, choiceOf(17, 16), frameOf(2, false), bitmaps.handed());
    EXPECT_EQ(result.timeText, kTime);
    // The title and the whole picture land in channel 16's slots, index 15.
    EXPECT_EQ(bitmaps.ChannelTitles[15], "YARD");
    EXPECT_EQ(bitmaps.ChannelBitmaps[15].size(), QSize(704, 288));
    ASSERT_EQ(bitmaps.SplitBitmap.size(), display::kComposition5802);
    // The part (0, 0, 704, 272) stretched over the cell: its quarters at the cell's quarters.
    const QRect cell = ltrb(2112, 1632, 2816, 2176);
    // The 704 x 272 part is stretched to 704 x 544, doubling its rows; the top two quarters and
    // the bottom-right corner show the expected colours.
    for (int q = 0; q < 2; ++q) EXPECT_TRUE(near(quarterOf(bitmaps.SplitBitmap, cell, q), kQuadrants[size_t(q)]));
    EXPECT_TRUE(near(bitmaps.SplitBitmap.pixelColor(cell.bottomRight()), kQuadrants[3]));
    // (100, 100) lies in cell 1, which no picture reached, so it keeps the composition's black.
    EXPECT_EQ(bitmaps.SplitBitmap.pixelColor(100, 100), QColor(Qt::black));
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0].size, display::kComposition5802);
    EXPECT_EQ(canvas.pictures[0].target, ltrb(17, 30, 493 + 17, 558 - 136));
}

TEST(Layout5802View, APictureOf720x240FillsItsCellFromItsFirst704x224) {
    Bitmaps bitmaps;
    const auto record = titled(quadrantJpeg(720, 240, kQuadrants), 720, 240, "");
    RecordingCanvas canvas;
    // Code 4 under standard 1 on channel 1 puts the part in the first cell.
    showOne5802(canvas, record, choiceOf(4, 1), frameOf(1, false), bitmaps.handed());
    const QRect cell = display::layout5802Cell(1);
    // The part's right edge, x 703 of the picture, is the cell's last column.
    EXPECT_TRUE(near(bitmaps.SplitBitmap.pixelColor(cell.right(), cell.top() + 10), kQuadrants[1]));
    EXPECT_TRUE(near(bitmaps.SplitBitmap.pixelColor(cell.right(), cell.bottom()), kQuadrants[3]));
    // The clean copy of cell 1 holds the part unscaled.
    ASSERT_EQ(bitmaps.LayoutBitmaps[0].size(), QSize(720, 240));
    EXPECT_TRUE(near(bitmaps.LayoutBitmaps[0].pixelColor(10, 10), kQuadrants[0]));
    EXPECT_TRUE(near(bitmaps.LayoutBitmaps[0].pixelColor(703, 223), kQuadrants[3]));
    // (710, 230) lies beyond the 704 x 224 part, so the clean copy stays black there.
    EXPECT_EQ(bitmaps.LayoutBitmaps[0].pixelColor(710, 230), QColor(Qt::black));
}

// Cell 2 is wiped from its clean copy before the time is drawn again: what
// an earlier time left there goes.
TEST(Layout5802View, WithTheOverlayOnTheFirstTwoCellsAreWipedFromTheirCleanCopies) {
    const auto record = titled(quadrantJpeg(704, 288, kQuadrants), 704, 288, "");
    for (const bool osdOn : {true, false}) {
        SCOPED_TRACE(osdOn);
        Bitmaps bitmaps;
        // LayoutBitmaps[2] serves as the composition, which SplitBitmap comes to share, and the
        // white square at (1300, 15) lies in cell 2's area, x 704 to 1407.
        bitmaps.LayoutBitmaps[2] = filled(display::kComposition5802, Qt::black);
        QPainter(&bitmaps.LayoutBitmaps[2]).fillRect(1300, 15, 20, 20, Qt::white);
        RecordingCanvas canvas;
        // Channel 3's picture goes to cell 3, so only the overlay step rewrites cell 2. With the
        // overlay on, the square is wiped to black; with it off, the square stays.
        showOne5802(canvas, record, choiceOf(17, 3), frameOf(2, osdOn), bitmaps.handed());
        EXPECT_EQ(bitmaps.SplitBitmap.pixelColor(1310, 25), osdOn ? QColor(Qt::black) : QColor(Qt::white));
    }
}

// A stream header's sixteen pictures fill the picture area once, after the
// last, and none of them copies the composition: SplitBitmap then shares its
// pixels, as it did after the header before.
TEST(Layout5802View, AHeadersPicturesFillTheAreaOnceWithoutCopyingTheComposition) {
    Bitmaps bitmaps;
    const auto record = titled(quadrantJpeg(704, 288, kQuadrants), 704, 288, "DOOR");
    RecordingCanvas before;
    showOne5802(before, record, choiceOf(17, 1), frameOf(2, true), bitmaps.handed());
    const uchar* pixels = std::as_const(bitmaps.LayoutBitmaps[2]).constBits();
    // After one show, the split view and LayoutBitmaps[2] share one pixel buffer.
    ASSERT_EQ(std::as_const(bitmaps.SplitBitmap).constBits(), pixels);

    RecordingCanvas canvas;
    display::Layout5802View view(canvas, frameOf(2, true), bitmaps.handed());
    // Sixteen placements, one per channel, and nothing reaches the canvas until finish.
    for (int channel = 1; channel <= 16; ++channel) view.place(record, choiceOf(17, channel));
    EXPECT_TRUE(canvas.pictures.empty());
    view.finish();
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0].size, display::kComposition5802);
    // Both images still point at the earlier buffer, so neither the placements nor finish copied
    // the composition.
    EXPECT_EQ(std::as_const(bitmaps.LayoutBitmaps[2]).constBits(), pixels);
    EXPECT_EQ(std::as_const(bitmaps.SplitBitmap).constBits(), pixels);
    // Ten pixels in from its top-left corner, cell 16 shows the top-left quarter of channel 16's
    // picture.
    EXPECT_TRUE(near(bitmaps.SplitBitmap.pixelColor(display::layout5802Cell(16).topLeft() + QPoint(10, 10)),
                     kQuadrants[0]));
    EXPECT_EQ(bitmaps.ChannelTitles[15], "DOOR");

    // One chosen channel: its latest picture and the time, once.
    RecordingCanvas chosen;
    display::Layout5802View one(chosen, frameOf(2, true), bitmaps.handed());
    // selChannel 5 chooses one channel while all sixteen pictures arrive.
    for (int channel = 1; channel <= 16; ++channel) one.place(record, choiceOf(17, channel, 5));
    one.finish();
    ASSERT_EQ(chosen.pictures.size(), 1u);
    // The drawn picture is channel 5's whole 704 x 288 picture, not the composition.
    EXPECT_EQ(chosen.pictures[0].size, QSize(704, 288));
    EXPECT_EQ(textsOf(chosen), (std::vector<QString>{kTime, kTime}));
}

TEST(Layout5802View, AChosenChannelShowsItsLatestPictureWhateverChannelCame) {
    Bitmaps bitmaps;
    // A small red picture in channel 5's slot; its size on the canvas shows that the chosen
    // channel's bitmap is drawn, not the arriving one.
    bitmaps.ChannelBitmaps[4] = filled({30, 20}, Qt::red);
    const auto record = titled(flatJpeg(704, 288, kQuadrants[1]), 704, 288, "HALL");
    RecordingCanvas canvas;
    showOne5802(canvas, record, choiceOf(17, 2, 5), frameOf(2), bitmaps.handed());
    EXPECT_EQ(bitmaps.ChannelBitmaps[1].size(), QSize(704, 288));
    // With one channel chosen, the arriving picture's title is not recorded.
    EXPECT_TRUE(bitmaps.ChannelTitles[1].isEmpty());
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0].size, QSize(30, 20));
    EXPECT_EQ(textsOf(canvas), (std::vector<QString>{kTime, kTime}));
    EXPECT_TRUE(bitmaps.SplitBitmap.isNull());
}

}  // namespace
