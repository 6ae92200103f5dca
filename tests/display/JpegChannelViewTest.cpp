// The JPEG view of default-format disks and plain recording files: which
// part of the decoded picture goes where (a table of the layouts and their
// edge cases), what it draws over the picture, and the pixels that reach the
// picture area.
#include <gtest/gtest.h>

#include <string>

#include "display/JpegChannelView.h"
#include "display/PictorImage.h"
#include "display/TimeOverlay.h"
#include "tests/display/DisplayFixtures.h"

namespace {

using namespace display_test;
using display::JpegViewChoice;

constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// One row of the layout table, checked against what planJpegView returns for its choice alone,
// with no picture decoded.
struct PlanCase {
    const char* name;
    JpegViewChoice choice;
    // Rows that leave work empty expect no plan at all.
    QSize work = QSize();    // empty: no picture drawn
    QRect source = QRect();  // of the first copy
    int picture = 0;     // of the first copy
    // How many copies the plan holds; only single-copy rows also check that the copy's cell covers
    // the whole work size.
    size_t copies = 1;
};

// Each source is given in the decoded picture's pixels, so a row taken a line or a column off
// fails here before any pixel test.
const PlanCase kPlanCases[] = {
    {.name = "a quad picture of code 7 shows camera 2 alone",
     .choice = {.sizeCode = 7, .recordFormat = 1, .pictureModeFlag = 1, .selChannel = 2},
     .work = {352, 480}, .source = ltrb(178, 0, 352, 238)},
    {.name = "a field picture of code 4 loses 12 lines at the top and 14 columns at the right",
     .choice = {.sizeCode = 4, .recordFormat = 0, .pictureModeFlag = 0},
     .work = {720, 240}, .source = ltrb(0, 12, 706, 240)},
    {.name = "layout 7 at code 10 shows camera 2 as the bottom half",
     .choice = {.sizeCode = 10, .recordFormat = 4, .pictureModeFlag = 1, .blockChannelLayout = 7, .selChannel = 2},
     .work = {720, 576}, .source = ltrb(0, 288, 712, 576)},
    {.name = "layout 5 at code 9 shows camera 3 as the bottom right quarter",
     .choice = {.sizeCode = 9, .recordFormat = 4, .pictureModeFlag = 1, .blockChannelLayout = 5, .selChannel = 3},
     .work = {720, 480}, .source = ltrb(360, 240, 712, 480)},
    {.name = "a quad recording file of code 9 shows camera 2 as the top right quarter",
     .choice = {.sizeCode = 9, .recordFormat = 1, .pictureModeFlag = 1, .selChannel = 2, .recordingFile = true},
     .work = {720, 480}, .source = ltrb(360, 0, 712, 240)},
    {.name = "a recording file's 640 x 480 picture loses two lines and eight columns",
     .choice = {.sizeCode = 19, .recordFormat = 0, .pictureModeFlag = 0, .recordingFile = true},
     .work = {640, 480}, .source = ltrb(0, 2, 632, 480)},
    {.name = "a frame picture of a quad recording keeps all but eight columns",
     .choice = {.sizeCode = 10, .recordFormat = 1, .pictureModeFlag = 1},
     .work = {720, 576}, .source = ltrb(0, 2, 712, 576)},
    {.name = "a field size under a frame format takes the field row of the same code",
     .choice = {.sizeCode = 6, .recordFormat = 1, .pictureModeFlag = 0},
     .work = {720, 288}, .source = ltrb(26, 12, 720, 288)},
    {.name = "a four-picture record composes its four pictures",
     .choice = {.sizeCode = 10, .recordFormat = 3, .pictureModeFlag = 1},
     .work = {720, 576}, .source = ltrb(0, 2, 344, 288), .picture = 1, .copies = 4},
    {.name = "camera 2 of a four-picture record is its second picture, whole",
     .choice = {.sizeCode = 9, .recordFormat = 3, .pictureModeFlag = 1, .selChannel = 2},
     .work = {352, 240}, .source = ltrb(0, 0, 352, 240), .picture = 2},
    {.name = "cameras beyond 3 of a four-picture record take the fourth picture",
     .choice = {.sizeCode = 9, .recordFormat = 3, .pictureModeFlag = 1, .selChannel = 7},
     .work = {352, 240}, .source = ltrb(0, 0, 352, 240), .picture = 4},
    {.name = "one camera of a single-camera recording shows nothing",
     .choice = {.sizeCode = 6, .recordFormat = 0, .pictureModeFlag = 0, .selChannel = 1}},
    {.name = "a camera beyond a quad layout shows nothing",
     .choice = {.sizeCode = 9, .recordFormat = 1, .pictureModeFlag = 1, .selChannel = 5}},
    {.name = "a camera beyond layout 7 shows nothing",
     .choice = {.sizeCode = 9, .recordFormat = 4, .pictureModeFlag = 1, .blockChannelLayout = 7, .selChannel = 3}},
    {.name = "a disk's 640 x 480 picture has no row",
     .choice = {.sizeCode = 19, .recordFormat = 0, .pictureModeFlag = 0}},
    {.name = "a size code of no row shows nothing",
     .choice = {.sizeCode = 12, .recordFormat = 0, .pictureModeFlag = 0}},
};

TEST(JpegViewPlan, EachLayoutShowsItsPartOfThePicture) {
    for (const PlanCase& c : kPlanCases) {
        SCOPED_TRACE(c.name);
        // The plan depends only on the choice, so the table needs no record or canvas.
        const auto plan = display::planJpegView(c.choice);
        // An empty work size marks the rows that show nothing; any plan for them fails.
        if (c.work.isEmpty()) {
            EXPECT_FALSE(plan.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, so the dereferences below never run on an empty optional.
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->work, c.work);
        // Checked before copies[0] is read, so a plan with no copies stops the row here.
        ASSERT_EQ(plan->copies.size(), c.copies);
        EXPECT_EQ(plan->copies[0].source, c.source);
        EXPECT_EQ(plan->copies[0].picture, c.picture);
        // With several copies only the first source and picture are checked here; the next test
        // checks the four cells.
        if (c.copies == 1) {
            EXPECT_EQ(plan->copies[0].cell, QRect(QPoint(), c.work));
        }
    }
}

// The four-picture plan at code 9 tiles 720 x 480: the left cells are 352 wide, the right ones
// 368, and each row is 240 tall. Picture numbers count from 1 in reading order.
TEST(JpegViewPlan, TheFourPictureCompositionFillsFourCellsInReadingOrder) {
    const auto plan = display::planJpegView({.sizeCode = 9, .recordFormat = 3, .pictureModeFlag = 1});
    ASSERT_TRUE(plan.has_value());
    const QRect cells[] = {ltrb(0, 0, 352, 240), ltrb(352, 0, 720, 240), ltrb(0, 240, 352, 480),
                           ltrb(352, 240, 720, 480)};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(plan->copies[k].picture, int(k + 1));
        EXPECT_EQ(plan->copies[k].cell, cells[k]);
    }
}

// The form of the design size with its side panel: W = 823 - 330.
const display::ViewFrame kFrame{.form = {.width = 493, .height = 558}, .videoStandard = 2, .osdOn = true};

// Keeps drawing order, so the test can compare the whole sequence of shadows and light texts at
// once.
std::vector<QString> textsOf(const RecordingCanvas& canvas) {
    std::vector<QString> texts;
    for (const display::CanvasText& t : canvas.texts) texts.push_back(t.text);
    return texts;
}

// The time text comes from the record that pictureRecord writes around the JPEG, not from the
// picture itself.
TEST(JpegChannelView, AQuadPictureGetsTheTimeAndFourCaptionsShadowsFirst) {
    const auto record = pictureRecord(quadrantJpeg(720, 576, kQuadrants), 720, 576);
    RecordingCanvas canvas;
    display::JpegChannelView view;
    const auto result = view.show(canvas, record, {.sizeCode = 10, .recordFormat = 1, .pictureModeFlag = 1}, kFrame);
    EXPECT_TRUE(result.decoded);
    EXPECT_EQ(result.timeText, QStringLiteral("07/03/2006  09:05:03"));
    ASSERT_EQ(canvas.pictures.size(), 1u);
    EXPECT_EQ(canvas.pictures[0].size, QSize(720, 576));
    // The same source as the table's frame picture of a quad recording at code 10.
    EXPECT_EQ(canvas.pictures[0].source, ltrb(0, 2, 712, 576));
    // A 493 x 392 rectangle at (17, 30): the full form width, moved 17 columns right.
    EXPECT_EQ(canvas.pictures[0].target, ltrb(17, 30, 493 + 17, 558 - 136));
    const std::vector<QString> expected = {result.timeText, "CH1", "CH2", "CH3", "CH4",
                                           result.timeText, "CH1", "CH2", "CH3", "CH4"};
    EXPECT_EQ(textsOf(canvas), expected);
    // Each shadow is drawn one pixel right of and below its light text: (18, 30) against (17, 29).
    EXPECT_EQ(canvas.texts[0].topLeft, QPoint(18, 30));
    EXPECT_EQ(canvas.texts[0].colour, QColor(0, 0, 0));
    EXPECT_EQ(canvas.texts[5].topLeft, QPoint(17, 29));
    EXPECT_EQ(canvas.texts[5].colour, QColor(242, 242, 234));
    // CH2 and CH4 sit at the right edge of the area, CH3 and CH4 above its bottom.
    EXPECT_EQ(canvas.texts[7].topLeft, QPoint(493 - 26, (558 - 141) / 2 - 1));
    // (558 - 141) / 2 - 1 gives 207 for CH2 above; CH4 sits at x 467 and y 401, and its shadow at
    // texts[4] is one pixel further at (468, 402).
    EXPECT_EQ(canvas.texts[9].topLeft, QPoint(493 - 26, 558 - 157));
    EXPECT_EQ(canvas.texts[4].topLeft, QPoint(493 - 26 + 1, 558 - 157 + 1));
}

// Expected numbers of pictures and texts one show call draws; a time alone counts as two texts,
// its shadow and itself.
struct OverlayCase {
    const char* name;
    JpegViewChoice choice;
    bool osdOn;
    size_t pictures;
    size_t texts;
};

// The third case's choice has no plan, since a single-camera recording with one camera chosen
// shows nothing, yet its time is still drawn.
TEST(JpegChannelView, TheOverlayFollowsTheSwitchAndTheChosenChannel) {
    const auto record = pictureRecord(quadrantJpeg(720, 480, kQuadrants), 720, 480);
    const OverlayCase cases[] = {
        {.name = "overlay off: the picture alone",
         .choice = {.sizeCode = 9, .recordFormat = 1, .pictureModeFlag = 1}, .osdOn = false, .pictures = 1,
         .texts = 0},
        {.name = "one channel: the time without captions",
         .choice = {.sizeCode = 9, .recordFormat = 1, .pictureModeFlag = 1, .selChannel = 3}, .osdOn = true,
         .pictures = 1, .texts = 2},
        {.name = "a combination without a picture still gets its overlay",
         .choice = {.sizeCode = 9, .recordFormat = 0, .pictureModeFlag = 1, .selChannel = 1}, .osdOn = true,
         .pictures = 0, .texts = 2},
        {.name = "a single-camera recording: the time only",
         .choice = {.sizeCode = 9, .recordFormat = 4, .pictureModeFlag = 1, .blockChannelLayout = 1}, .osdOn = true,
         .pictures = 1, .texts = 2},
    };
    // One view serves every case, but each case gets a fresh canvas, so the counts are those of a
    // single call.
    display::JpegChannelView view;
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        display::ViewFrame frame = kFrame;
        frame.osdOn = c.osdOn;
        view.show(canvas, record, c.choice, frame);
        EXPECT_EQ(canvas.pictures.size(), c.pictures);
        EXPECT_EQ(canvas.texts.size(), c.texts);
    }
}

// The form grows by 294 columns, 330 - 36, and both the picture's width and CH2's x are expected
// to grow by the same amount.
TEST(JpegChannelView, AShrunkSidePanelWidensTheAreaAndMovesTheCaptions) {
    const auto record = pictureRecord(quadrantJpeg(720, 480, kQuadrants), 720, 480);
    display::JpegChannelView view;
    RecordingCanvas wide;
    RecordingCanvas narrow;
    display::ViewFrame frame = kFrame;
    const JpegViewChoice choice{.sizeCode = 9, .recordFormat = 1, .pictureModeFlag = 1};
    view.show(narrow, record, choice, frame);
    frame.form.width += 330 - 36;
    view.show(wide, record, choice, frame);
    EXPECT_EQ(wide.pictures[0].target.width() - narrow.pictures[0].target.width(), 294);
    // texts[2] is CH2's shadow; it sits at the area's right edge, so its x follows the width.
    EXPECT_EQ(wide.texts[2].topLeft.x() - narrow.texts[2].topLeft.x(), 294);
}

// Cut to 120 bytes, the JPEG cannot decode, but the time is still read, so it lies within those
// first bytes; with no picture the overlay is skipped even though osdOn is set.
TEST(JpegChannelView, AnUndecodablePictureDrawsNothingButKeepsItsTime) {
    auto record = pictureRecord(flatJpeg(352, 288, kQuadrants[0]), 352, 288);
    record.resize(120);
    RecordingCanvas canvas;
    display::JpegChannelView view;
    const auto result = view.show(canvas, record, {.sizeCode = 5, .recordFormat = 0, .pictureModeFlag = 0}, kFrame);
    EXPECT_FALSE(result.decoded);
    EXPECT_EQ(result.timeText, QStringLiteral("07/03/2006  09:05:03"));
    EXPECT_TRUE(canvas.pictures.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

// Pixels in the picture area of a form-sized canvas, sampled at the middle
// of the area's quarters.
struct PixelCase {
    const char* name;
    int selChannel;
    Quadrants expected;
};

// The picture area for kFrame's form; the pixel tests sample inside it and check that nothing is
// drawn to its right.
QRect area() { return display::pictureArea(kFrame.form); }

// Samples at one and three quarters of the width and height, the middles of the four quarters, in
// Quadrants order: for an area 400 wide from x 0, columns 100 and 300.
Quadrants sampledQuarters(const QImage& canvas) {
    const QRect a = area();
    const int x[2] = {a.left() + a.width() / 4, a.left() + 3 * a.width() / 4};
    const int y[2] = {a.top() + a.height() / 4, a.top() + 3 * a.height() / 4};
    return {canvas.pixelColor(x[0], y[0]), canvas.pixelColor(x[1], y[0]), canvas.pixelColor(x[0], y[1]),
            canvas.pixelColor(x[1], y[1])};
}

// near's default tolerance of 12 absorbs JPEG loss of the flat colours; a failure prints the
// colour that was seen.
void expectQuarters(const QImage& canvas, const Quadrants& expected) {
    const Quadrants seen = sampledQuarters(canvas);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(seen[i], expected[i])) << seen[i].name().toStdString();
    }
}

// 823 is the form width 493 plus the 330-column side panel. The transparent fill lets the last
// check find alpha 0 just right of the area. With selChannel 0 all four quadrants keep their
// places; a chosen camera's colour fills every quarter.
TEST(JpegChannelView, ChosenCamerasOfAQuadPictureFillTheArea) {
    const auto record = pictureRecord(quadrantJpeg(720, 480, kQuadrants), 720, 480);
    const auto& q = kQuadrants;
    const PixelCase cases[] = {
        {.name = "all channels", .selChannel = 0, .expected = q},
        {.name = "camera 2", .selChannel = 2, .expected = {q[1], q[1], q[1], q[1]}},
        {.name = "camera 3", .selChannel = 3, .expected = {q[2], q[2], q[2], q[2]}},
    };
    display::JpegChannelView view;
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage canvas(823, 558, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        display::ImageCanvas target(canvas);
        display::ViewFrame frame = kFrame;
        frame.osdOn = false;
        view.show(target, record,
                  {.sizeCode = 9, .recordFormat = 1, .pictureModeFlag = 1, .selChannel = c.selChannel}, frame);
        expectQuarters(canvas, c.expected);
        EXPECT_EQ(canvas.pixelColor(area().right() + 1, area().center().y()).alpha(), 0);
    }
}

// One camera of a quad picture fills the area with exactly its part: the
// area's first and last lines and columns show the part's first and last
// lines and columns of the decoded picture, pixel for pixel, so a part taken
// a line or a column off shows other pixels.
struct QuadPartCase {
    int sizeCode;
    QSize picture;
    int camera;
    QRect part;
};

// Each row gives one camera's part of the decoded picture at that size code, the rectangle its
// view must fill the area with.
const QuadPartCase kQuadParts[] = {
    {9, {720, 480}, 1, ltrb(0, 0, 352, 240)},     {9, {720, 480}, 2, ltrb(360, 0, 712, 240)},
    {9, {720, 480}, 3, ltrb(0, 240, 352, 480)},   {9, {720, 480}, 4, ltrb(360, 240, 712, 480)},
    {10, {720, 576}, 1, ltrb(0, 2, 352, 288)},    {10, {720, 576}, 2, ltrb(360, 2, 712, 288)},
    {10, {720, 576}, 3, ltrb(0, 290, 352, 576)},  {10, {720, 576}, 4, ltrb(360, 290, 712, 576)},
    {7, {352, 480}, 1, ltrb(0, 0, 176, 238)},     {7, {352, 480}, 2, ltrb(178, 0, 352, 238)},
    {7, {352, 480}, 3, ltrb(0, 240, 176, 480)},   {7, {352, 480}, 4, ltrb(178, 240, 352, 480)},
    {8, {352, 576}, 1, ltrb(0, 2, 176, 288)},     {8, {352, 576}, 2, ltrb(178, 2, 352, 288)},
    {8, {352, 576}, 3, ltrb(0, 288, 176, 576)},   {8, {352, 576}, 4, ltrb(178, 290, 352, 576)},
};

// slopeJpeg gives neighbouring pixels different grey levels, so a part shifted by one line or
// column shows on the area's border.
TEST(JpegChannelView, EachCameraOfAQuadPictureFillsTheAreaWithExactlyItsPart) {
    display::ViewFrame frame = kFrame;
    frame.osdOn = false;
    const QRect a = area();
    for (const QuadPartCase& c : kQuadParts) {
        SCOPED_TRACE("code " + std::to_string(c.sizeCode) + ", camera " + std::to_string(c.camera));
        const auto record = pictureRecord(slopeJpeg(c.picture.width(), c.picture.height()), c.picture.width(),
                                          c.picture.height());
        // Expected pixels are taken from this decode, not from the encoder's grey levels, so
        // compression loss is the same on both sides of the comparison.
        const QImage decoded = display::decodeWithPictor(record);
        ASSERT_EQ(decoded.size(), c.picture);
        QImage canvas(823, 558, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        display::ImageCanvas target(canvas);
        display::JpegChannelView view;
        // Quad format 1 and layout 4 of format 4 must pick the same part; the canvas is reused, so
        // each show overdraws the whole area.
        for (const int recordFormat : {1, 4}) {
            view.show(target, record,
                      {.sizeCode = c.sizeCode, .recordFormat = recordFormat, .pictureModeFlag = 1,
                       .blockChannelLayout = 4, .selChannel = c.camera},
                      frame);
            // Each pixel of the area shows the part's pixel its place falls on.
            const auto shown = [&](int x, int y) {
                // Nearest pixel by integer scaling: for code 9, camera 2 (left 360, width 352) and
                // an area at least 352 wide, the area's first column maps to 360 and its last to
                // 711, the part's last column.
                const int px = c.part.left() + (x - a.left()) * c.part.width() / a.width();
                const int py = c.part.top() + (y - a.top()) * c.part.height() / a.height();
                // Sets the alpha byte of the decoded value, so only the colour is compared with
                // the opaque canvas pixel.
                return canvas.pixel(x, y) == (decoded.pixel(px, py) | 0xFF000000u);
            };
            int otherPixels = 0;
            // Only the border rows and columns are checked, which is where a part taken off by one
            // would show other pixels.
            for (int x = a.left(); x <= a.right(); ++x) otherPixels += !shown(x, a.top()) + !shown(x, a.bottom());
            for (int y = a.top(); y <= a.bottom(); ++y) otherPixels += !shown(a.left(), y) + !shown(a.right(), y);
            EXPECT_EQ(otherPixels, 0) << "record format " << recordFormat;
        }
    }
}

TEST(JpegChannelView, AFourPictureRecordShowsItsPicturesInTheirCellsAndAFailedOneBlack) {
    // Four flat 352 x 288 pictures in the quadrant colours, one per cell of the 720 x 576
    // composition.
    auto record = fourPictureRecord(576, kQuadrants);
    QImage canvas(823, 558, QImage::Format_ARGB32_Premultiplied);
    display::ImageCanvas target(canvas);
    display::JpegChannelView view;
    display::ViewFrame frame = kFrame;
    frame.osdOn = false;
    const JpegViewChoice choice{.sizeCode = 10, .recordFormat = 3, .pictureModeFlag = 1};
    view.show(target, record, choice, frame);
    expectQuarters(canvas, kQuadrants);

    // Picture 3's table entry now points past the record's end.
    record[76 + 8] = 0xFF;
    record[76 + 9] = 0xFF;
    // The same canvas still holds the third colour in that cell, so the black expected below shows
    // that a failed picture's cell is painted black, not left as it was.
    view.show(target, record, choice, frame);
    expectQuarters(canvas, {kQuadrants[0], kQuadrants[1], QColor(0, 0, 0), kQuadrants[3]});
}

}  // namespace
