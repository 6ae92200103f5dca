// The view of the eight interleaved cameras of wide disks and NVR recording
// files: each picture, decoded with the JPEG picture class, becomes its
// channel's latest picture; with one channel chosen that channel's latest
// picture fills the picture area, otherwise the picture goes into its cell
// of a 3 x 3 split view (the ninth cell is never drawn) that fills the area.
// Wide disks draw their channel names over the split view; NVR files leave
// the overlay to their caller.
#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "display/JpegChannelView.h"
#include "display/PictureCanvas.h"
#include "display/SplitViewBitmaps.h"

namespace display {

struct EightChannelChoice {
    int sizeCode = -1;
    int channel = 0;     // of the picture, 1..8; another value decodes nothing
    int selChannel = 0;  // 0 the split view
    QString timeLabel = {};  // the time label as it stands, for an overlay that does not take the picture's time
};

// The eight names drawn over a wide disk's split view; none for NVR files.
using ChannelNames = std::optional<std::array<QString, 8>>;

// The part of a picture of the size code that fills a cell for the video
// standard (2 PAL, 1 NTSC); none when the code has no part.
std::optional<QRect> eightChannelSource(int videoStandard, int sizeCode);
// The split view's size and channel c's (1..8) cell for the video standard.
QSize eightChannelSplitSize(int videoStandard);
QRect eightChannelCell(int videoStandard, int channel);

class EightChannelView {
public:
    // record: the picture record as read.
    static SplitViewResult show(PictureCanvas& canvas, std::span<const uint8_t> record,
                                const EightChannelChoice& choice, const ViewFrame& frame, SplitViewBitmaps bitmaps,
                                const ChannelNames& names);
};

}  // namespace display
