// The picture of the MPEG-4 views: the frame decoded last, as the bitmap file
// the decode context keeps it in, stretched into the picture area whole (but
// its top two rows and right eight columns) or as the quarter of one of the
// four cameras a 720-wide picture may hold. The overlay is the callers'.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <span>

#include "display/PictureArea.h"
#include "display/PictureCanvas.h"

namespace display {

// The Disk Mode view's quarters leave out two rows more at their bottom than the File Mode view's.
enum class Mpeg4Quarters { Disk, File };

struct Mpeg4FrameChoice {
    int sizeCode = -1;
    int selChannel = 0;  // 0 the whole frame, 1..4 a quarter
    Mpeg4Quarters quarters = Mpeg4Quarters::Disk;
};

// The frame size of a group's size code; none for any other code.
std::optional<QSize> mpeg4FrameSize(int sizeCode);

// The part of the frame shown; none for a channel without a quarter (above 4).
std::optional<QRect> mpeg4FrameSource(const Mpeg4FrameChoice& choice, QSize frame);

// The picture of the bitmap file in the stream as an image over the stream's
// own bytes, rows as stored (bottom-up); null unless the stream holds a
// 24-bit bitmap of exactly that size.
QImage wrapBmpStream(std::span<const uint8_t> stream, QSize frame);

enum class Mpeg4Drawn {
    Nothing,  // the size code is no frame size, or the stream holds no such frame: the view reports -1
    Frame,    // the frame's part is in the picture area
    NoPart,   // the chosen channel has no quarter: only the overlay goes over the old picture
};

Mpeg4Drawn drawMpeg4Frame(PictureCanvas& canvas, std::span<const uint8_t> stream, const Mpeg4FrameChoice& choice,
                          const FormGeometry& form);

}  // namespace display
