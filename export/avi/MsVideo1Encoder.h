// Our Microsoft Video 1 encoder (FourCC "MSVC"): 15-bit colour in 4 x 4
// blocks, each skipped or drawn with one, two or eight colours. Each frame
// spends its bytes where they buy the most: every block takes the coding
// whose squared error plus its bytes at a price per byte is the least, the
// price falling as the quality, 0 to 10000, rises; at 10000 bytes are free
// and every block takes the coding that shows it best. A key frame skips
// nothing, so a player can start there.
#pragma once

#include <cstdint>
#include <vector>

#include "export/avi/MsVideo1Block.h"
#include "export/avi/PixelView.h"

namespace exporting {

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
    CodedBlock cheapestCode(const BlockPixels& pixels, int64_t& cost) const;
    void chooseSkips();
    void write(std::vector<uint8_t>& out);

    int width_;
    int height_;
    int64_t lambda_;  // the squared error one byte is worth
    int keyFrameEvery_;
    int64_t framesEncoded_ = 0;
    std::vector<uint16_t> shown_;  // what a decoder shows now, rows from the bottom
    // Per block of the frame being encoded, in coding order.
    std::vector<CodedBlock> codes_;    // its cheapest coding that draws it
    std::vector<int64_t> codeCosts_;   // that coding's error plus its bytes' price
    std::vector<int64_t> skipErrors_;  // the error of leaving it as shown; kNever in a key frame
    std::vector<uint8_t> skipped_;     // the frame's choice
};

}  // namespace exporting
