// The view of 5802 disks, whose stream interleaves the pictures of up to 16
// cameras: each picture, decoded with the JPEG picture class, becomes its
// channel's latest picture; with one channel chosen that channel's latest
// picture fills the picture area, otherwise the picture goes into its cell of
// a 4 x 4 composition of 704 x 544 cells with the time and the channels'
// titles drawn into it. Clean copies of cells 1 and 2 wipe the old time
// before it is drawn again. The pictures of one stream header are drawn as
// one: each is composed as it comes, and the picture area is filled once,
// after the last, from SplitBitmap, which then shares the composition's
// pixels (the composition is never copied).
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display/JpegChannelView.h"
#include "display/PictureCanvas.h"
#include "display/SplitViewBitmaps.h"

namespace display {

inline constexpr QSize kComposition5802{2816, 2176};

struct Layout5802Choice {
    int sizeCode = -1;
    int channel = 0;     // of the picture, 1..16; another value decodes, places and titles nothing
    int selChannel = 0;  // 0 the split view
    QSize formSize;      // the whole form, from which the titles' places are worked out
    bool maximised = false;
};

// The part of a picture of the size code that fills a cell, and the size of
// the clean copies for it; none for codes without a part.
struct Layout5802Part {
    QRect source;
    QSize cleanCopy;
};
std::optional<Layout5802Part> layout5802Part(int sizeCode);
// Channel c's (1..16) cell of the composition.
QRect layout5802Cell(int channel);

// The title a picture carries: the text from byte 40, up to a NUL but no
// further than byte 63, as Latin-1.
QString channelTitleOf(std::span<const uint8_t> record);

// The overlay of the composition: the time and the sixteen titles, shadows
// (3 pixels right of and below their light copies) first.
std::vector<CanvasText> layout5802Overlay(const QString& timeText, const std::array<QString, kSplitChannels>& titles,
                                          QSize formSize, bool maximised);

// One stream header's pictures, drawn into the canvas.
class Layout5802View {
public:
    Layout5802View(PictureCanvas& canvas, const ViewFrame& frame, SplitViewBitmaps bitmaps);

    // The picture decoded into its channel's bitmap and, in the split view,
    // composed into its cell with the overlay; nothing reaches the canvas yet.
    SplitViewResult place(std::span<const uint8_t> record, const Layout5802Choice& choice);
    // The picture area as the last picture placed left it: the chosen
    // channel's latest picture with the time, or the composition. Nothing
    // when no picture got that far.
    void finish();

private:
    struct ChannelShown {
        int selChannel;
        std::optional<QString> overlayTime;
    };

    // The composition is about to change: SplitBitmap lets go of its
    // pixels, so that nothing copies them, until finish shares them again.
    void takeComposition();

    PictureCanvas& canvas_;
    ViewFrame frame_;
    SplitViewBitmaps bitmaps_;
    std::optional<ChannelShown> channelShown_;
    bool composed_ = false;
};

}  // namespace display
