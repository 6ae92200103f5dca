// The view of 5802 disks, whose stream interleaves the pictures of up to 16
// cameras: each picture, decoded with the JPEG picture class, becomes its
// channel's latest picture; with one channel chosen that channel's latest
// picture fills the picture area, otherwise the picture goes into its cell of
// a 4 x 4 composition of 704 x 544 cells with the time and the channels'
// titles drawn into it. Clean copies of cells 1 and 2 wipe the old time
// before it is drawn again. The composition is copied into SplitBitmap before
// SplitBitmap fills the area, so each picture shows as it comes.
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

class Layout5802View {
public:
    static SplitViewResult show(PictureCanvas& canvas, std::span<const uint8_t> record,
                                const Layout5802Choice& choice, const ViewFrame& frame, SplitViewBitmaps bitmaps);
};

}  // namespace display
