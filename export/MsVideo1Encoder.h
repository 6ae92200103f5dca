// Our Microsoft Video 1 encoder (FourCC "MSVC"): 15-bit colour in 4 x 4
// blocks, each skipped or drawn with one, two or eight colours. The quality,
// 0 to 10000, is the error a block may keep before the encoder spends more
// bytes on it; at 10000 every block takes the mode that shows it best. A key
// frame skips nothing, so a player can start there.
#pragma once

#include <cstdint>
#include <vector>

#include "export/PixelView.h"

namespace exporting {

struct BlockPixels;

class MsVideo1Encoder {
public:
    // keyFrameEvery 1 makes every frame a key frame.
    MsVideo1Encoder(int width, int height, int quality, int keyFrameEvery);

    // Blocks cover the picture exactly, so both sides must be multiples of 4.
    static bool acceptsSize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Encodes the next frame. Returns false, encoding nothing, when the
    // picture's size differs from the encoder's or the view is not usable.
    bool encode(const PixelView& picture, std::vector<uint8_t>& out, bool& keyFrame);

private:
    void gather(const PixelView& picture, int blockX, int blockY, BlockPixels& pixels) const;
    void remember(int blockX, int blockY, const uint16_t shown[16]);
    int shownError(int blockX, int blockY, const BlockPixels& pixels) const;

    int width_;
    int height_;
    int errorLimit_;
    int keyFrameEvery_;
    int64_t framesEncoded_ = 0;
    std::vector<uint16_t> shown_;  // what a decoder shows now, rows from the bottom
};

}  // namespace exporting
