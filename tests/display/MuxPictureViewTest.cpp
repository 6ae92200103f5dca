// The multiplexed view over pictures the media writer stamps the way outside
// multiplexers do: the split grids filling cell by cell at the size of grid
// and size code, the two crops told apart by side columns of their own
// colour, the writer's margin stripes seen in no view, one camera alone, the
// cells drawn straight into the picture area, and what a picture that cannot
// be read or decoded leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display/MuxPictureView.h"
#include "tests/display/DisplayFixtures.h"
#include "tools/mediawriter/JpegEncoder.h"
#include "tools/mediawriter/MultiplexedPicture.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

using namespace display_test;
using display::MuxViewChoice;
using display::MuxViewResult;

constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Form 1000 x 700 with the list panel shown: the picture area is (17, 30, 687, 564).
constexpr QSize kFormSize(1000, 700);
constexpr int kSidePanel = 330;
const QRect kPictureArea = ltrb(17, 30, 687, 564);
const QColor kUntouchedPixel(1, 2, 3);
constexpr int kUntouchedChannel = 77;

constexpr uint8_t kFourCameras = 13;
constexpr uint8_t kNineCameras = 2;
constexpr uint8_t kSixteenCameras = 3;

struct FieldSize {
    int sizeCode;
    QSize picture;
};
constexpr FieldSize kCode3{3, {352, 240}};
constexpr FieldSize kCode4{4, {720, 240}};
constexpr FieldSize kCode5{5, {352, 288}};
constexpr FieldSize kCode6{6, {720, 288}};

std::vector<uint8_t> muxRecord(uint8_t muxType, int camera, QSize size) {
    mediawriter::Recording r;
    r.muxType = muxType;
    r.width = uint16_t(size.width());
    r.height = uint16_t(size.height());
    r.pictures = 16;
    return mediawriter::PictureSource(r).make(uint32_t(camera)).record;
}

// The recorder's fields without a picture behind them: no decoder makes anything of it.
std::vector<uint8_t> undecodable(const std::vector<uint8_t>& record) {
    return std::vector<uint8_t>(record.begin(), record.begin() + 66);
}

QColor cameraColour(int camera) {
    const mediawriter::Rgb8 c = mediawriter::muxCameraColour(camera);
    return QColor(c.red, c.green, c.blue);
}

QColor stripeColour() {
    const mediawriter::Rgb8 c = mediawriter::kMarginStripeColour;
    return QColor(c.red, c.green, c.blue);
}

QPoint centreOf(const QRect& r) { return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2); }

// Pictures go into the back buffer; overlay texts are kept as drawn.
class BufferCanvas final : public display::PictureCanvas {
public:
    explicit BufferCanvas(QImage& image) : pictures_(image) {}
    void stretchDraw(const QImage& picture, const QRect& source, const QRect& target) override {
        pictures_.stretchDraw(picture, source, target);
    }
    void stretchDrawBottomUp(const QImage& rowsBottomUp, const QRect& source, const QRect& target) override {
        pictures_.stretchDrawBottomUp(rowsBottomUp, source, target);
    }
    void drawTexts(const std::vector<display::CanvasText>& drawn) override {
        texts.insert(texts.end(), drawn.begin(), drawn.end());
    }

    std::vector<display::CanvasText> texts;

private:
    display::ImageCanvas pictures_;
};

// What the form keeps for the view, and its back buffer.
struct MuxForm {
    QImage FrameBitmap;
    std::array<QImage, display::kMuxCameraSlots> ChannelBitmaps;
    QImage SplitBitmap;
    int MuxChannel = kUntouchedChannel;
    QImage canvasImage = QImage(kFormSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<display::CanvasText> overlay;  // of the last call

    MuxForm() { canvasImage.fill(kUntouchedPixel); }

    MuxViewResult show(const std::vector<uint8_t>& record, const MuxViewChoice& choice, bool osdOn = false) {
        BufferCanvas canvas(canvasImage);
        const display::ViewFrame frame{.form = {.width = kFormSize.width() - kSidePanel, .height = kFormSize.height()},
                                       .videoStandard = 2,
                                       .osdOn = osdOn};
        const MuxViewResult result = display::showMuxPicture(canvas, record, choice, frame,
                                                             {FrameBitmap, ChannelBitmaps, SplitBitmap}, MuxChannel);
        overlay = canvas.texts;
        return result;
    }

    QColor at(QPoint p) const { return canvasImage.pixelColor(p); }
    QColor splitAt(QPoint p) const { return SplitBitmap.pixelColor(p); }
};

MuxViewChoice composed(uint8_t muxType, int sizeCode) {
    return {.muxType = muxType, .sizeCode = sizeCode, .recordFormat = 0, .pictureModeFlag = 0, .fileMode = false};
}

// --- The composed grids -------------------------------------------------------------------

struct GridCase {
    const char* name;
    uint8_t muxType;
    FieldSize size;
    QSize split;
    int side;
};

const GridCase kGridCases[] = {
    {.name = "2x2 of code 4", .muxType = kFourCameras, .size = kCode4, .split = {1440, 480}, .side = 2},
    {.name = "2x2 of code 6", .muxType = kFourCameras, .size = kCode6, .split = {1440, 576}, .side = 2},
    {.name = "2x2 of code 3", .muxType = kFourCameras, .size = kCode3, .split = {704, 480}, .side = 2},
    {.name = "2x2 of code 5", .muxType = kFourCameras, .size = kCode5, .split = {704, 576}, .side = 2},
    {.name = "3x3 of code 4", .muxType = kNineCameras, .size = kCode4, .split = {2160, 720}, .side = 3},
    {.name = "3x3 of code 6", .muxType = kNineCameras, .size = kCode6, .split = {2160, 864}, .side = 3},
    {.name = "3x3 of code 3", .muxType = kNineCameras, .size = kCode3, .split = {1056, 720}, .side = 3},
    {.name = "3x3 of code 5", .muxType = kNineCameras, .size = kCode5, .split = {1056, 864}, .side = 3},
    {.name = "4x4 of code 4", .muxType = kSixteenCameras, .size = kCode4, .split = {2880, 960}, .side = 4},
    {.name = "4x4 of code 6", .muxType = kSixteenCameras, .size = kCode6, .split = {2880, 1152}, .side = 4},
    {.name = "4x4 of code 3", .muxType = kSixteenCameras, .size = kCode3, .split = {1408, 960}, .side = 4},
    {.name = "4x4 of code 5", .muxType = kSixteenCameras, .size = kCode5, .split = {1408, 1152}, .side = 4},
};

// The first, a middle and the last camera arrive in turn; every other cell stays as it was.
TEST(MuxPictureView, AComposedGridFillsCellByCellAtTheSizeOfGridAndSizeCode) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        MuxForm form;
        const int cameras = c.side * c.side;
        const int arrivals[] = {0, cameras / 2, cameras - 1};
        for (const int camera : arrivals) {
            const MuxViewResult result =
                form.show(muxRecord(c.muxType, camera, c.size.picture), composed(c.muxType, c.size.sizeCode));
            EXPECT_EQ(result.sizeCode, c.size.sizeCode);
            EXPECT_EQ(form.MuxChannel, camera);
        }
        ASSERT_EQ(form.SplitBitmap.size(), c.split);
        const QSize cell(c.split.width() / c.side, c.split.height() / c.side);
        for (int camera = 0; camera < cameras; ++camera) {
            const QPoint centre =
                centreOf(QRect(QPoint(camera % c.side * cell.width(), camera / c.side * cell.height()), cell));
            const bool arrived = std::find(std::begin(arrivals), std::end(arrivals), camera) != std::end(arrivals);
            EXPECT_TRUE(near(form.splitAt(centre), arrived ? cameraColour(camera) : QColor(Qt::black)))
                << "camera " << camera;
            EXPECT_EQ(form.ChannelBitmaps[size_t(camera)].isNull(), !arrived) << "camera " << camera;
        }
        // The whole split view fills the picture area: its centre cell's colour at the area's centre.
        if (c.side == 3) {
            EXPECT_TRUE(near(form.at(centreOf(kPictureArea)), cameraColour(4)));
        }
    }
}

// Types 10 and 28 belong to no group of cameras; their readers give cameras 0 to 15.
TEST(MuxPictureView, TypesOfNoGroupDrawTheSixteenCameraGrid) {
    for (const uint8_t muxType : {10, 28}) {
        SCOPED_TRACE("type " + std::to_string(muxType));
        MuxForm form;
        form.show(muxRecord(kSixteenCameras, 13, kCode4.picture), composed(muxType, kCode4.sizeCode));
        EXPECT_EQ(form.SplitBitmap.size(), QSize(2880, 960));
        EXPECT_NE(form.at(centreOf(kPictureArea)), kUntouchedPixel);
    }
    MuxForm form;
    form.show(muxRecord(kSixteenCameras, 13, kCode4.picture), composed(28, kCode4.sizeCode));
    EXPECT_EQ(form.MuxChannel, 13);
    EXPECT_TRUE(near(form.splitAt(centreOf(QRect(720, 720, 720, 240))), cameraColour(13)));
}

TEST(MuxPictureView, ACameraBeyondTheGridIsNeitherStoredNorDrawnButTheSplitViewIs) {
    MuxForm form;
    form.show(muxRecord(kNineCameras, 4, kCode4.picture), composed(kNineCameras, kCode4.sizeCode));
    const QImage before = form.SplitBitmap.copy();
    form.canvasImage.fill(kUntouchedPixel);

    const MuxViewResult result =
        form.show(muxRecord(kSixteenCameras, 12, kCode4.picture), composed(kNineCameras, kCode4.sizeCode), true);
    EXPECT_EQ(result.sizeCode, 4);
    EXPECT_EQ(form.MuxChannel, 12);
    EXPECT_TRUE(form.ChannelBitmaps[12].isNull());
    EXPECT_EQ(form.SplitBitmap, before);
    EXPECT_TRUE(near(form.at(centreOf(kPictureArea)), cameraColour(4)));
    ASSERT_TRUE(result.timeText.has_value());
    ASSERT_EQ(form.overlay.size(), 2u);
    EXPECT_EQ(form.overlay[0].text, *result.timeText);
}

// A cell of another size code (another grid or size within one recording)
// starts black; a picture that cannot be decoded is stored as a black one.
TEST(MuxPictureView, ANewSplitSizeStartsBlackAndAnUndecodablePictureBlackensItsCell) {
    MuxForm form;
    form.show(muxRecord(kNineCameras, 1, kCode4.picture), composed(kNineCameras, kCode4.sizeCode));
    form.show(muxRecord(kNineCameras, 0, kCode6.picture), composed(kNineCameras, kCode6.sizeCode));
    ASSERT_EQ(form.SplitBitmap.size(), QSize(2160, 864));
    EXPECT_TRUE(near(form.splitAt(QPoint(1080, 144)), Qt::black));
    EXPECT_TRUE(near(form.splitAt(QPoint(360, 144)), cameraColour(0)));

    // An all-white reading (the picture is missing) names camera 0 to the nine-camera reader.
    form.show(undecodable(muxRecord(kNineCameras, 0, kCode6.picture)), composed(kNineCameras, kCode6.sizeCode));
    EXPECT_EQ(form.MuxChannel, 0);
    EXPECT_EQ(form.splitAt(QPoint(360, 144)), QColor(Qt::black));
}

// A record's fields may name a size its picture does not have: the crops
// take what lies inside the picture, in every view.
TEST(MuxPictureView, APictureSmallerThanItsSizeCodeSaysIsDrawnFromWhatItHas) {
    const std::vector<uint8_t> small = muxRecord(kNineCameras, 1, kCode3.picture);
    MuxForm split;
    split.show(small, composed(kNineCameras, kCode6.sizeCode));
    EXPECT_TRUE(near(split.splitAt(QPoint(720 + 360, 144)), cameraColour(1)));

    MuxForm alone;
    MuxViewChoice one = composed(kNineCameras, kCode6.sizeCode);
    one.selChannel = 2;
    alone.show(small, one);
    EXPECT_TRUE(near(alone.at(centreOf(kPictureArea)), cameraColour(1)));

    MuxForm direct;
    MuxViewChoice cell = composed(kSixteenCameras, kCode6.sizeCode);
    cell.fileMode = true;
    cell.recordFormat = 2;
    cell.pictureModeFlag = 1;
    direct.show(small, cell);
    EXPECT_TRUE(near(direct.at(QPoint(17 + 167 + 83, 30 + 66)), cameraColour(1)));
}

// --- The crops ------------------------------------------------------------------------------

// Columns of a picture that crop A leaves out and crop B keeps, painted below
// the stamp band in a colour of their own.
struct SideColumns {
    int first;
    int end;  // exclusive
};

const QColor kSideColour(255, 0, 255);

std::vector<uint8_t> recordWithSideColumns(uint8_t muxType, int camera, QSize size, SideColumns side) {
    std::vector<uint8_t> rgb = mediawriter::multiplexedPicture(size.width(), size.height(), muxType, camera);
    constexpr int kBelowTheStamp = 16;
    for (int y = kBelowTheStamp; y < size.height(); ++y) {
        for (int x = side.first; x < side.end; ++x) {
            uint8_t* pixel = rgb.data() + (size_t(y) * size_t(size.width()) + size_t(x)) * 3;
            pixel[0] = uint8_t(kSideColour.red());
            pixel[1] = uint8_t(kSideColour.green());
            pixel[2] = uint8_t(kSideColour.blue());
        }
    }
    return pictureRecord(mediawriter::encodeJpeg(rgb, size.width(), size.height(), 90), size.width(),
                         size.height());
}

struct CropCase {
    const char* name;
    FieldSize size;
    SideColumns side;
    QPoint splitSide;  // in the first cell of SplitBitmap
    QPoint splitCamera;
    // An area column that shows a camera column through crop A, which
    // through crop B would show a side column.
    int areaColumn;
};

const CropCase kCropCases[] = {
    {.name = "code 4: crop A leaves out the 14 right columns",
     .size = kCode4,
     .side = {706, 720},
     .splitSide = {716, 120},
     .splitCamera = {700, 120},
     .areaColumn = 17 + 664},  // picture column 699 through crop A, 713 through crop B
    {.name = "code 6: crop A leaves out the 26 left columns",
     .size = kCode6,
     .side = {0, 26},
     .splitSide = {8, 144},
     .splitCamera = {40, 144},
     .areaColumn = 17 + 14},  // picture column 40 through crop A, 15 through crop B
};

TEST(MuxPictureView, CropBKeepsTheSideColumnsThatCropALeavesOut) {
    for (const CropCase& c : kCropCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> camera0 = recordWithSideColumns(kNineCameras, 0, c.size.picture, c.side);
        MuxForm split;
        split.show(camera0, composed(kNineCameras, c.size.sizeCode));
        EXPECT_EQ(split.MuxChannel, 0);
        EXPECT_TRUE(near(split.splitAt(c.splitSide), kSideColour, 40));
        EXPECT_TRUE(near(split.splitAt(c.splitCamera), cameraColour(0)));

        MuxForm alone;
        MuxViewChoice one = composed(kNineCameras, c.size.sizeCode);
        one.selChannel = 1;
        alone.show(camera0, one);
        for (const int row : {kPictureArea.top() + 20, centreOf(kPictureArea).y(), kPictureArea.bottom() - 2}) {
            EXPECT_TRUE(near(alone.at(QPoint(c.areaColumn, row)), cameraColour(0))) << "row " << row;
        }
    }
}

// The writer marks the sides of the top lines, which every crop leaves out:
// neither a composed grid, nor one camera alone, nor cells drawn straight
// into the area show a trace of the marks, at any field size.
TEST(MuxPictureView, NoViewShowsTheWritersMarginStripes) {
    const auto showsStripe = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (near(image.pixelColor(x, y), stripeColour(), 40)) return true;
            }
        }
        return false;
    };
    for (const FieldSize& size : {kCode3, kCode4, kCode5, kCode6}) {
        SCOPED_TRACE("code " + std::to_string(size.sizeCode));
        MuxForm split;
        MuxForm alone;
        MuxForm direct;
        MuxViewChoice one = composed(kNineCameras, size.sizeCode);
        one.selChannel = 2;
        MuxViewChoice cells = composed(kFourCameras, size.sizeCode);
        cells.fileMode = true;
        for (int camera = 0; camera < 4; ++camera) {
            split.show(muxRecord(kNineCameras, camera, size.picture), composed(kNineCameras, size.sizeCode));
            alone.show(muxRecord(kNineCameras, camera, size.picture), one);
            direct.show(muxRecord(kFourCameras, camera, size.picture), cells);
        }
        EXPECT_FALSE(showsStripe(split.SplitBitmap));
        EXPECT_FALSE(showsStripe(split.canvasImage.copy(kPictureArea)));
        EXPECT_FALSE(showsStripe(alone.canvasImage.copy(kPictureArea)));
        EXPECT_FALSE(showsStripe(direct.canvasImage.copy(kPictureArea)));
    }
}

// --- One camera alone -----------------------------------------------------------------------

TEST(MuxPictureView, OneCameraShowsItsLatestPictureWhateverCameraArrives) {
    MuxForm form;
    MuxViewChoice fifth = composed(kNineCameras, kCode4.sizeCode);
    fifth.selChannel = 5;
    form.ChannelBitmaps[4] = QImage(720, 240, QImage::Format_RGB32);
    form.ChannelBitmaps[4].fill(QColor(90, 90, 90));

    form.show(muxRecord(kNineCameras, 2, kCode4.picture), fifth, true);
    EXPECT_EQ(form.MuxChannel, 2);
    EXPECT_TRUE(form.ChannelBitmaps[2].isNull());
    EXPECT_EQ(form.at(centreOf(kPictureArea)), QColor(90, 90, 90));
    EXPECT_TRUE(form.SplitBitmap.isNull());

    form.show(muxRecord(kNineCameras, 4, kCode4.picture), fifth);
    EXPECT_TRUE(near(form.at(centreOf(kPictureArea)), cameraColour(4)));
    EXPECT_TRUE(near(form.at(kPictureArea.topLeft() + QPoint(2, 30)), cameraColour(4)));
    EXPECT_TRUE(near(form.at(kPictureArea.bottomRight() - QPoint(2, 2)), cameraColour(4)));
    EXPECT_TRUE(form.SplitBitmap.isNull());

    // A camera that has sent no picture yet shows black.
    fifth.selChannel = 9;
    form.show(muxRecord(kNineCameras, 4, kCode4.picture), fifth);
    EXPECT_EQ(form.at(centreOf(kPictureArea)), QColor(Qt::black));
}

// --- Cells drawn straight into the picture area ---------------------------------------------

struct DirectCase {
    const char* name;
    MuxViewChoice choice;
    uint8_t stampedType;
    int camera;
    QRect cell;
};

const DirectCase kDirectCases[] = {
    {.name = "a recording file's 2x2 grid draws camera 3 in the lower right quarter",
     .choice = {.muxType = kFourCameras, .sizeCode = 5, .recordFormat = 0, .pictureModeFlag = 0, .fileMode = true},
     .stampedType = kFourCameras,
     .camera = 3,
     .cell = ltrb(352, 297, 687, 564)},
    {.name = "a recording file's frame pictures of format 2 draw camera 5 in a 4x4 cell",
     .choice = {.muxType = kSixteenCameras, .sizeCode = 5, .recordFormat = 2, .pictureModeFlag = 1, .fileMode = true},
     .stampedType = kSixteenCameras,
     .camera = 5,
     .cell = ltrb(184, 163, 352, 297)},
};

TEST(MuxPictureView, ADirectlyDrawnCellChangesNoPixelOutsideIt) {
    for (const DirectCase& c : kDirectCases) {
        SCOPED_TRACE(c.name);
        MuxForm form;
        const MuxViewResult result = form.show(muxRecord(c.stampedType, c.camera, kCode5.picture), c.choice);
        EXPECT_EQ(result.sizeCode, 5);
        EXPECT_EQ(form.MuxChannel, c.camera);
        EXPECT_TRUE(near(form.at(centreOf(c.cell)), cameraColour(c.camera)));
        int changedOutside = 0;
        int untouchedInside = 0;
        for (int y = 0; y < kFormSize.height(); ++y) {
            for (int x = 0; x < kFormSize.width(); ++x) {
                const bool untouched = form.at(QPoint(x, y)) == kUntouchedPixel;
                if (c.cell.contains(x, y)) {
                    untouchedInside += untouched;
                } else {
                    changedOutside += !untouched;
                }
            }
        }
        EXPECT_EQ(changedOutside, 0);
        EXPECT_EQ(untouchedInside, 0);
        EXPECT_TRUE(form.SplitBitmap.isNull());
        for (const QImage& stored : form.ChannelBitmaps) EXPECT_TRUE(stored.isNull());
    }
}

TEST(MuxPictureView, ADirectCellThatCannotBeDecodedDrawsNothingNotEvenTheOverlay) {
    MuxForm form;
    const QImage before = form.canvasImage.copy();
    const MuxViewResult result =
        form.show(undecodable(muxRecord(kFourCameras, 3, kCode5.picture)), kDirectCases[0].choice, true);
    EXPECT_EQ(result.sizeCode, -1);
    EXPECT_EQ(form.canvasImage, before);
    EXPECT_TRUE(form.overlay.empty());
    EXPECT_TRUE(result.timeText.has_value());  // the caption was set before the decode was looked at
}

// The four-camera reader of type 1 finds no code it knows on these pictures
// and leaves the channel at 9, which has no cell in a 2x2 grid.
TEST(MuxPictureView, ADirectGridWithoutACellForTheCameraDrawsOnlyTheOverlay) {
    MuxForm form;
    form.MuxChannel = 9;
    MuxViewChoice choice = kDirectCases[0].choice;
    choice.muxType = 1;
    const QImage before = form.canvasImage.copy();
    EXPECT_EQ(form.show(muxRecord(kFourCameras, 3, kCode5.picture), choice).sizeCode, 5);
    EXPECT_EQ(form.MuxChannel, 9);
    EXPECT_EQ(form.canvasImage, before);
    const MuxViewResult result = form.show(muxRecord(kFourCameras, 3, kCode5.picture), choice, true);
    EXPECT_EQ(form.canvasImage, before);
    ASSERT_EQ(form.overlay.size(), 2u);
    EXPECT_EQ(form.overlay[1].text, *result.timeText);
    EXPECT_EQ(form.overlay[1].topLeft, QPoint(17, 29));
}

// --- What is not drawn --------------------------------------------------------------------

TEST(MuxPictureView, AFailedReadStillRunsTheReaderAndDrawsNothing) {
    MuxForm form;
    const QImage before = form.canvasImage.copy();
    MuxViewChoice choice = composed(kNineCameras, -1);
    const MuxViewResult result = form.show(muxRecord(kNineCameras, 5, kCode4.picture), choice, true);
    EXPECT_EQ(result.sizeCode, -1);
    EXPECT_EQ(form.MuxChannel, 5);
    EXPECT_FALSE(result.timeText.has_value());
    EXPECT_EQ(form.canvasImage, before);
    EXPECT_TRUE(form.overlay.empty());
    EXPECT_TRUE(form.SplitBitmap.isNull());
}

struct NotDrawnCase {
    const char* name;
    MuxViewChoice choice;
    bool captionSet;
    bool overlayDrawn;
};

const NotDrawnCase kNotDrawnCases[] = {
    {.name = "a frame size (code 9) sets the caption and draws the overlay only",
     .choice = {.muxType = kNineCameras, .sizeCode = 9, .recordFormat = 0, .pictureModeFlag = 0},
     .captionSet = true,
     .overlayDrawn = true},
    {.name = "one camera of a frame size draws the overlay only",
     .choice = {.muxType = kNineCameras, .selChannel = 1, .sizeCode = 10, .recordFormat = 0, .pictureModeFlag = 0},
     .captionSet = true,
     .overlayDrawn = true},
    {.name = "frame pictures of another format draw nothing and keep the caption",
     .choice = {.muxType = kNineCameras, .sizeCode = 4, .recordFormat = 1, .pictureModeFlag = 1},
     .captionSet = false,
     .overlayDrawn = false},
};

TEST(MuxPictureView, PicturesTheViewDoesNotTakeApartLeaveThePictureAreaAlone) {
    for (const NotDrawnCase& c : kNotDrawnCases) {
        SCOPED_TRACE(c.name);
        MuxForm form;
        const QImage before = form.canvasImage.copy();
        const MuxViewResult result = form.show(muxRecord(kNineCameras, 1, kCode4.picture), c.choice, true);
        EXPECT_EQ(result.sizeCode, c.choice.sizeCode);
        EXPECT_EQ(form.MuxChannel, 1);
        EXPECT_EQ(result.timeText.has_value(), c.captionSet);
        EXPECT_EQ(form.overlay.size(), c.overlayDrawn ? 2u : 0u);
        EXPECT_EQ(form.canvasImage, before);
        EXPECT_TRUE(form.SplitBitmap.isNull());
        for (const QImage& stored : form.ChannelBitmaps) EXPECT_TRUE(stored.isNull());
    }
}

}  // namespace
