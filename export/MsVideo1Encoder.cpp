// The frame walk of our Microsoft Video 1 encoder: blocks from the bottom
// row up, left to right, skipped blocks gathered into runs.
#include "export/MsVideo1Encoder.h"

#include <algorithm>

#include "export/MsVideo1Block.h"

namespace exporting {
namespace {

// A block may keep a mean squared error of (10000 - quality) / 50 per
// component before a richer mode is tried: about 7 levels of 255 at the
// lowest quality the export offers, none at 10000.
int errorLimitFor(int quality) {
    const int q = std::clamp(quality, 0, 10000);
    return (10000 - q) * 48 / 50;
}

}  // namespace

MsVideo1Encoder::MsVideo1Encoder(int width, int height, int quality, int keyFrameEvery)
    : width_(width), height_(height), errorLimit_(errorLimitFor(quality)), keyFrameEvery_(std::max(1, keyFrameEvery)) {
    if (acceptsSize(width, height)) shown_.assign(size_t(width) * size_t(height), 0);
}

bool MsVideo1Encoder::acceptsSize(int width, int height) {
    return width > 0 && height > 0 && width % 4 == 0 && height % 4 == 0 && width <= 16384 && height <= 16384;
}

void MsVideo1Encoder::gather(const PixelView& picture, int blockX, int blockY, BlockPixels& pixels) const {
    const size_t step = size_t(picture.bytesPerPixel);
    for (int row = 0; row < 4; ++row) {
        const uint8_t* p = picture.rowFromBottom(blockY * 4 + row) + size_t(blockX) * 4 * step;
        for (int column = 0; column < 4; ++column, p += step) {
            const int i = row * 4 + column;
            pixels.b[i] = p[0];
            pixels.g[i] = p[1];
            pixels.r[i] = p[2];
        }
    }
}

int MsVideo1Encoder::shownError(int blockX, int blockY, const BlockPixels& pixels) const {
    uint16_t shown[16];
    for (int row = 0; row < 4; ++row)
        std::copy_n(&shown_[size_t(blockY * 4 + row) * size_t(width_) + size_t(blockX) * 4], 4, &shown[row * 4]);
    return blockError(pixels, shown);
}

void MsVideo1Encoder::remember(int blockX, int blockY, const uint16_t shown[16]) {
    for (int row = 0; row < 4; ++row)
        std::copy_n(&shown[row * 4], 4, &shown_[size_t(blockY * 4 + row) * size_t(width_) + size_t(blockX) * 4]);
}

bool MsVideo1Encoder::encode(const PixelView& picture, std::vector<uint8_t>& out, bool& keyFrame) {
    out.clear();
    if (shown_.empty() || !picture.valid() || picture.width != width_ || picture.height != height_) return false;
    keyFrame = framesEncoded_ % keyFrameEvery_ == 0;
    ++framesEncoded_;

    int skipRun = 0;
    const auto flushSkips = [&] {
        if (skipRun > 0) appendSkipRun(out, skipRun);
        skipRun = 0;
    };
    BlockPixels pixels;
    for (int blockY = 0; blockY < height_ / 4; ++blockY) {
        for (int blockX = 0; blockX < width_ / 4; ++blockX) {
            gather(picture, blockX, blockY, pixels);
            // Modes in order of their cost; the first within the limit wins,
            // and otherwise the one that shows the block best, ties going to
            // the cheaper.
            int bestError = keyFrame ? -1 : shownError(blockX, blockY, pixels);
            CodedBlock best;
            if (bestError > errorLimit_ || bestError < 0) {
                for (auto code : {codeOneColour, codeTwoColour, codeEightColour}) {
                    const CodedBlock candidate = code(pixels);
                    if (bestError < 0 || candidate.error < bestError) {
                        best = candidate;
                        bestError = candidate.error;
                    }
                    if (bestError <= errorLimit_) break;
                }
            }
            if (best.mode == BlockMode::skip) {
                if (++skipRun == kMaxSkipRun) flushSkips();
                continue;
            }
            flushSkips();
            appendBlockCode(out, best);
            remember(blockX, blockY, best.shown);
        }
    }
    flushSkips();
    return true;
}

}  // namespace exporting
