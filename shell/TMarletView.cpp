// The view concern of the main form: which channels the picture is shown
// with, the composition bitmaps of the views, and the back buffer they draw
// into.
#include <QPainter>

#include <algorithm>

#include "display/EightChannelView.h"
#include "display/PictureCanvas.h"
#include "shell/TMarlet.h"
#include "shell/common/SkinImage.h"

namespace {

void fillBlack(QImage& image, const QRect& area) {
    if (image.isNull()) return;
    QPainter painter(&image);
    painter.fillRect(area, Qt::black);
}

void fillBlack(QImage& image) { fillBlack(image, image.rect()); }

}  // namespace

void TMarlet::showAllChannels() { View.SelChannel = 0; }

void TMarlet::blankMaximizedLayout() {
    if (View.LayoutBitmaps[2].isNull()) return;
    QPainter painter(&View.LayoutBitmaps[2]);
    painter.fillRect(QRect(QPoint(0, 0), View.SplitBitmap.size()), Qt::black);
}

void TMarlet::fitFormCanvas() {
    if (View.FormCanvas.size() == size()) return;
    View.FormCanvas = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    View.FormCanvas.fill(Qt::transparent);
    View.FormCanvasOpaque = QRect();
    View.FormCanvasDrawn = QRect();
    showPictureArea();
}

// Nothing drawn lets the backdrop (or Shape1, when shown) through. Only what
// the views drew is cleared: the rest of the form-sized buffer is clear already.
void TMarlet::clearPictureArea() {
    const QRect drawn = View.FormCanvasDrawn & View.FormCanvas.rect();
    for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(View.FormCanvas.scanLine(y)) + drawn.left(), drawn.width(), QRgb(0));
    }
    View.FormCanvasOpaque = QRect();
    View.FormCanvasDrawn = QRect();
    showPictureArea();
}

display::ImageCanvas TMarlet::formCanvas() {
    return display::ImageCanvas(View.FormCanvas, &View.FormCanvasOpaque, &View.FormCanvasDrawn);
}

void TMarlet::showPictureArea() {
    MuxPopMenu->setAttribute(Qt::WA_OpaquePaintEvent, View.FormCanvasOpaque.contains(MuxPopMenu->geometry()));
    MuxPopMenu->update();
}

void TMarlet::blankSplitView(bool withChannels) {
    fillBlack(View.SplitBitmap);
    if (!withChannels) return;
    for (QImage& channel : View.ChannelBitmaps) fillBlack(channel);
}

void TMarlet::blank5802Compositions() {
    for (QImage& layout : View.LayoutBitmaps) fillBlack(layout);
    for (QString& title : View.ChannelTitles) title.clear();
    blankSplitView(true);
}

// A camera the recording lacks shows black: its cell of the standard's split
// view, and the whole of its latest picture, whatever size that had.
void TMarlet::blankMissingChannels(uint8_t channelMask) {
    for (int channel = 1; channel <= 8; ++channel) {
        if (channelMask & (1u << (channel - 1))) continue;
        fillBlack(View.SplitBitmap, display::eightChannelCell(Position.VideoStandard, channel));
        fillBlack(View.ChannelBitmaps[size_t(channel - 1)]);
    }
}
