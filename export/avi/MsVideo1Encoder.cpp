// The frame walk of our Microsoft Video 1 encoder: blocks from the bottom
// row up, left to right, skipped blocks gathered into runs.
#include "export/avi/MsVideo1Encoder.h"

#include <algorithm>

namespace exporting {
namespace {

// The price of a byte in squared error: none at 10000, rising with the cube
// of the distance below it, so that the low end of the export dialog's
// scale reaches small files and its default position, 8200, spends about
// what common Microsoft Video 1 encoders spend on photographs.
int64_t lambdaFor(int quality) {
    const int64_t below = 10000 - std::clamp(quality, 0, 10000);
    return below * below * below / 4'500'000;
}

// A cost no choice reaches, with room to add others to it.
constexpr int64_t kNever = INT64_MAX / 4;
// The bytes of a skip run's code.
constexpr int kRunCodeBytes = 2;

}  // namespace

MsVideo1Encoder::MsVideo1Encoder(int width, int height, int quality, int keyFrameEvery)
    : width_(width), height_(height), lambda_(lambdaFor(quality)), keyFrameEvery_(std::max(1, keyFrameEvery)) {
    if (!acceptsSize(width, height)) return;
    shown_.assign(size_t(width) * size_t(height), 0);
    const size_t blocks = size_t(width / 4) * size_t(height / 4);
    codes_.resize(blocks);
    codeCosts_.resize(blocks);
    skipErrors_.resize(blocks);
    skipped_.resize(blocks);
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

// The modes in order of their bytes, ties going to the fewer. A mode is not
// fitted when its bytes alone cost more than the best found so far.
CodedBlock MsVideo1Encoder::cheapestCode(const BlockPixels& pixels, int64_t& cost) const {
    CodedBlock best = codeOneColour(pixels);
    cost = best.error + lambda_ * codeBytes(best);
    for (auto code : {codeTwoColour, codeEightColour}) {
        const int bytes = code == codeTwoColour ? 6 : 18;
        if (cost <= lambda_ * bytes) break;
        const CodedBlock candidate = code(pixels);
        const int64_t candidateCost = candidate.error + lambda_ * codeBytes(candidate);
        if (candidateCost < cost) {
            best = candidate;
            cost = candidateCost;
        }
    }
    return best;
}

// Skipping a block keeps its error as shown and costs nothing, except that a
// skip after a drawn block opens a run whose code costs bytes. So whether to
// skip depends on the blocks around: the frame takes the cheapest path
// through its blocks with each block skipped or drawn, found block by block
// from the cheapest way to end skipped and to end drawn.
void MsVideo1Encoder::chooseSkips() {
    const size_t n = codes_.size();
    const int64_t runCode = lambda_ * kRunCodeBytes;
    // Bit 0: the cheapest way to end at the block skipped comes from a
    // skipped block; bit 1: the same for ending at it drawn.
    std::vector<uint8_t>& fromSkip = skipped_;
    int64_t endSkipped = kNever, endDrawn = 0;
    for (size_t k = 0; k < n; ++k) {
        const bool skipOnward = endSkipped <= endDrawn + runCode;
        const bool drawOnward = endSkipped <= endDrawn;
        const int64_t skipped = std::min(skipErrors_[k] + (skipOnward ? endSkipped : endDrawn + runCode), kNever);
        const int64_t drawn = std::min(codeCosts_[k] + (drawOnward ? endSkipped : endDrawn), kNever);
        fromSkip[k] = uint8_t((skipOnward ? 1 : 0) | (drawOnward ? 2 : 0));
        endSkipped = skipped;
        endDrawn = drawn;
    }
    bool skip = endSkipped <= endDrawn;
    for (size_t k = n; k-- > 0;) {
        const bool previousSkipped = (fromSkip[k] >> (skip ? 0 : 1)) & 1;
        skipped_[k] = skip ? 1 : 0;
        skip = previousSkipped;
    }
}

void MsVideo1Encoder::write(std::vector<uint8_t>& out) {
    int skipRun = 0;
    const auto flushSkips = [&] {
        if (skipRun > 0) appendSkipRun(out, skipRun);
        skipRun = 0;
    };
    const int blocksAcross = width_ / 4;
    for (size_t k = 0; k < codes_.size(); ++k) {
        if (skipped_[k]) {
            if (++skipRun == kMaxSkipRun) flushSkips();
            continue;
        }
        flushSkips();
        appendBlockCode(out, codes_[k]);
        remember(int(k % size_t(blocksAcross)), int(k / size_t(blocksAcross)), codes_[k].shown);
    }
    flushSkips();
}

bool MsVideo1Encoder::encode(const PixelView& picture, std::vector<uint8_t>& out, bool& keyFrame) {
    out.clear();
    if (shown_.empty() || !picture.valid() || picture.width != width_ || picture.height != height_) return false;
    keyFrame = framesEncoded_ % keyFrameEvery_ == 0;
    ++framesEncoded_;

    BlockPixels pixels;
    size_t k = 0;
    for (int blockY = 0; blockY < height_ / 4; ++blockY) {
        for (int blockX = 0; blockX < width_ / 4; ++blockX, ++k) {
            gather(picture, blockX, blockY, pixels);
            skipErrors_[k] = keyFrame ? kNever : shownError(blockX, blockY, pixels);
            // A block shown exactly is best skipped: drawing it costs at
            // least a run's code and shows nothing better.
            if (skipErrors_[k] == 0) {
                codeCosts_[k] = kNever;
                continue;
            }
            codes_[k] = cheapestCode(pixels, codeCosts_[k]);
        }
    }
    if (keyFrame)
        std::fill(skipped_.begin(), skipped_.end(), 0);
    else
        chooseSkips();
    write(out);
    return true;
}

}  // namespace exporting
