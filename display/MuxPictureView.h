// The view of pictures recorded through an outside multiplexer: every
// picture holds one camera, whose number the channel-code reader finds in it.
// With one camera chosen, that camera's latest picture fills the picture
// area; otherwise all cameras share it in a 2 x 2, 3 x 3 or 4 x 4 split,
// composed in SplitBitmap so that every cell keeps its camera's latest
// picture, or (some grids of recording files) drawn cell by cell straight
// into the picture area. Crops, cells and grids are tables walked by one
// piece of code.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "display/JpegChannelView.h"
#include "display/PictureCanvas.h"

namespace display {

inline constexpr int kMuxCameraSlots = 16;

// The pictures the view keeps from call to call; the form owns them.
struct MuxViewBitmaps {
    QImage& FrameBitmap;                                  // the picture just decoded, which the reader samples
    std::array<QImage, kMuxCameraSlots>& ChannelBitmaps;  // each camera's latest picture
    QImage& SplitBitmap;                                  // the composed split view
};

struct MuxViewChoice {
    int muxType = 0;
    int selChannel = 0;  // 0 all cameras, 1..16 camera selChannel - 1
    int sizeCode = -1;   // of the picture read; -1 when the read failed
    int recordFormat = 0;
    int pictureModeFlag = 0;
    bool fileMode = false;
};

struct MuxViewResult {
    int sizeCode = -1;                // the read's, or -1 when a directly drawn cell could not be decoded
    std::optional<QString> timeText;  // the time label's new caption; none: the caption stays
};

// The record as read (from its FF D8), even when the read failed: the
// picture is decoded once and the main form's reader stores the camera it
// finds in muxChannel before anything else is decided.
MuxViewResult showMuxPicture(PictureCanvas& canvas, std::span<const uint8_t> record, const MuxViewChoice& choice,
                             const ViewFrame& frame, MuxViewBitmaps bitmaps, int& muxChannel);

}  // namespace display
