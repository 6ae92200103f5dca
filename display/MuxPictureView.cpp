#include "display/MuxPictureView.h"

#include <array>

#include "display/MuxCameraGroups.h"
#include "display/MuxReaders.h"
#include "display/PictorImage.h"
#include "display/PictureTimeText.h"
#include "display/TimeOverlay.h"
#include "storage/records/BlockRecords.h"

namespace display {
namespace {

// Rectangles as (left, top, right, bottom), right and bottom exclusive.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Only field pictures are taken apart. Both crops leave out the top 12
// lines, where the multiplexer stamps its code; crop A (one camera alone,
// directly drawn cells) also trims the sides that the recorder leaves
// blank, crop B (the composed cells) keeps a cell's whole width.
struct MuxCrop {
    int sizeCode;
    QRect cropA;
    QRect cropB;
    QSize cell;  // a cell of SplitBitmap
};

constexpr std::array<MuxCrop, 4> kMuxCrops = {{
    {.sizeCode = 4, .cropA = ltrb(0, 12, 706, 240), .cropB = ltrb(0, 12, 720, 240), .cell = {720, 240}},
    {.sizeCode = 6, .cropA = ltrb(26, 12, 720, 288), .cropB = ltrb(0, 12, 720, 288), .cell = {720, 288}},
    {.sizeCode = 3, .cropA = ltrb(0, 12, 348, 240), .cropB = ltrb(0, 12, 352, 240), .cell = {352, 240}},
    {.sizeCode = 5, .cropA = ltrb(12, 12, 352, 288), .cropB = ltrb(12, 12, 352, 288), .cell = {352, 288}},
}};

enum class GridDrawing { Composed, Direct };

enum class PictureSource { Disk, File, FileFormat2Frames };

// How the 2 x 2, 3 x 3 and 4 x 4 grids are drawn, by where the pictures come from.
struct GridDrawingRow {
    PictureSource source;
    std::array<GridDrawing, 3> bySide;  // sides 2, 3, 4
};

constexpr std::array<GridDrawingRow, 3> kGridDrawing = {{
    {PictureSource::Disk, {GridDrawing::Composed, GridDrawing::Composed, GridDrawing::Composed}},
    {PictureSource::FileFormat2Frames, {GridDrawing::Direct, GridDrawing::Composed, GridDrawing::Direct}},
    {PictureSource::File, {GridDrawing::Direct, GridDrawing::Composed, GridDrawing::Composed}},
}};

constexpr int kFirstSide = 2;
constexpr int kSixteenCameraSide = 4;

const MuxCrop* cropFor(int sizeCode) {
    for (const MuxCrop& crop : kMuxCrops) {
        if (crop.sizeCode == sizeCode) return &crop;
    }
    return nullptr;
}

// Types 10 and 28 belong to no group of cameras, but their readers name
// cameras 0 to 15, so their split view is the sixteen-camera grid.
int splitSide(int muxType) {
    switch (muxCameraCount(muxType)) {
        case 4:
            return 2;
        case 9:
            return 3;
        case 16:
            return 4;
        default:
            return muxReaderForType(muxType) ? kSixteenCameraSide : 0;
    }
}

GridDrawing drawingOf(const MuxViewChoice& choice, int side) {
    const PictureSource source = !choice.fileMode ? PictureSource::Disk
                                 : choice.recordFormat == records::kFieldRecordFormat2 && choice.pictureModeFlag != 0
                                     ? PictureSource::FileFormat2Frames
                                     : PictureSource::File;
    for (const GridDrawingRow& row : kGridDrawing) {
        if (row.source == source) return row.bySide[size_t(side - kFirstSide)];
    }
    return GridDrawing::Composed;
}

// Field pictures of every format, and the pictures of format 2 whatever
// their mode, are shown; other pictures leave the view as it was.
bool shownFormat(const MuxViewChoice& choice) {
    return choice.pictureModeFlag == 0 || choice.recordFormat == records::kFieldRecordFormat ||
           choice.recordFormat == records::kFieldRecordFormat2;
}

bool inGrid(int camera, int side) { return camera >= 0 && camera < side * side; }

// A picture that could not be decoded is kept as a black one: drawing a
// missing picture would leave the cell's old pixels in place.
QImage pictureOrBlack(const QImage& decoded, const MuxCrop& crop) {
    if (!decoded.isNull()) return decoded;
    QImage black(crop.cell, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

QRect composedCell(int camera, int side, QSize cell) {
    return QRect(QPoint(camera % side * cell.width(), camera / side * cell.height()), cell);
}

// The picture area divided into side x side cells, edges truncated from its left and top.
QRect directCell(int camera, int side, const QRect& area) {
    const auto edge = [side](int origin, int length, int i) { return origin + i * length / side; };
    const int column = camera % side;
    const int row = camera / side;
    return QRect(QPoint(edge(area.left(), area.width(), column), edge(area.top(), area.height(), row)),
                 QPoint(edge(area.left(), area.width(), column + 1) - 1, edge(area.top(), area.height(), row + 1) - 1));
}

struct Drawing {
    PictureCanvas& canvas;
    const MuxViewChoice& choice;
    QRect area;
    MuxViewBitmaps bitmaps;
    int muxChannel;
};

// The chosen camera's latest picture, whichever camera this picture holds.
void drawOneCamera(const Drawing& d, const MuxCrop& crop) {
    const int slot = d.choice.selChannel - 1;
    QImage& stored = d.bitmaps.ChannelBitmaps[size_t(slot)];
    if (d.muxChannel == slot) stored = pictureOrBlack(d.bitmaps.FrameBitmap, crop);
    d.canvas.stretchDraw(pictureOrBlack(stored, crop), crop.cropA, d.area);
}

// Only the cell of this picture's camera is renewed; the others keep what earlier pictures left.
void drawComposedGrid(const Drawing& d, const MuxCrop& crop, int side) {
    const bool stored = inGrid(d.muxChannel, side);
    if (stored) d.bitmaps.ChannelBitmaps[size_t(d.muxChannel)] = pictureOrBlack(d.bitmaps.FrameBitmap, crop);
    QImage& split = d.bitmaps.SplitBitmap;
    const QSize size(crop.cell.width() * side, crop.cell.height() * side);
    if (split.size() != size) {
        split = QImage(size, QImage::Format_RGB32);
        split.fill(Qt::black);
    }
    if (stored) {
        ImageCanvas cells(split);
        cells.stretchDraw(d.bitmaps.ChannelBitmaps[size_t(d.muxChannel)], crop.cropB,
                          composedCell(d.muxChannel, side, crop.cell));
    }
    d.canvas.stretchDraw(split, split.rect(), d.area);
}

// False when the picture could not be decoded: then nothing is drawn, not
// even the overlay. A camera outside the grid has no cell and draws nothing.
bool drawDirectCell(const Drawing& d, const MuxCrop& crop, int side) {
    if (d.bitmaps.FrameBitmap.isNull()) return false;
    if (inGrid(d.muxChannel, side)) {
        d.canvas.stretchDraw(d.bitmaps.FrameBitmap, crop.cropA, directCell(d.muxChannel, side, d.area));
    }
    return true;
}

// False when nothing at all may be drawn, not even the overlay.
bool drawPictures(const Drawing& d) {
    const MuxCrop* crop = cropFor(d.choice.sizeCode);
    if (d.choice.selChannel != 0) {
        if (crop && d.choice.selChannel >= 1 && d.choice.selChannel <= kMuxCameraSlots) drawOneCamera(d, *crop);
        return true;
    }
    const int side = splitSide(d.choice.muxType);
    if (side == 0 || !crop) return true;
    if (drawingOf(d.choice, side) == GridDrawing::Direct) return drawDirectCell(d, *crop, side);
    drawComposedGrid(d, *crop, side);
    return true;
}

}  // namespace

MuxViewResult showMuxPicture(PictureCanvas& canvas, std::span<const uint8_t> record, const MuxViewChoice& choice,
                             const ViewFrame& frame, MuxViewBitmaps bitmaps, int& muxChannel) {
    MuxViewResult result{.sizeCode = choice.sizeCode, .timeText = std::nullopt};
    bitmaps.FrameBitmap = decodeWithPictor(record);
    DecodeMuxChannel(choice.muxType, bitmaps.FrameBitmap, kMainFormMuxProfile, muxChannel);
    if (choice.sizeCode == -1 || !shownFormat(choice)) return result;

    result.timeText = pictureTimeText(record, frame.videoStandard);
    const Drawing drawing{.canvas = canvas,
                          .choice = choice,
                          .area = pictureArea(frame.form),
                          .bitmaps = bitmaps,
                          .muxChannel = muxChannel};
    if (!drawPictures(drawing)) {
        result.sizeCode = -1;
        return result;
    }
    if (frame.osdOn) drawOverlay(canvas, *result.timeText, {});
    return result;
}

}  // namespace display
