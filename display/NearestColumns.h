// The source columns a nearest-pixel stretch takes, and the gather of one
// row of 32-bit pixels through them. On processors with AVX2 the gather takes
// eight target pixels at a time from the sixteen source pixels they fall in,
// with two permutes, which is several times faster than a pixel at a time.
// It runs where PICTOR runs its own vector routines, so PICTOR_FORCE_PLAIN=1
// in the environment turns it off too.
#pragma once

#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace display {

// Eight target pixels that fall in the sixteen source pixels from `first` on:
// target pixel k takes source pixel first + lane[k] + (upper[k] ? 8 : 0).
struct GatherBlock {
    int32_t first = 0;
    int32_t lane[8] = {};
    int32_t upper[8] = {};  // all bits set for a pixel of the second eight
};

class NearestColumns {
public:
    NearestColumns() = default;
    // columns: for each target pixel, the source column it takes, never
    // decreasing and each below sourceWidth.
    NearestColumns(std::vector<int> columns, int sourceWidth);

    size_t size() const { return columns_.size(); }
    const std::vector<int>& columns() const { return columns_; }

    // out[i] = in[column i] made opaque, for each target pixel; `in` holds
    // the source row's sourceWidth pixels and nothing is read beyond them.
    void gatherOpaque(const QRgb* in, QRgb* out) const;
    // The same a pixel at a time, whatever the processor.
    void gatherOpaquePlain(const QRgb* in, QRgb* out) const;
    // The target pixels the vector routine takes (eight per block, from the first on).
    size_t vectorPixels() const { return blocks_.size() * 8; }

private:
    void gatherPlainFrom(size_t first, const QRgb* in, QRgb* out) const;

    std::vector<int> columns_;
    std::vector<GatherBlock> blocks_;
};

// True when the vector gather runs: when PICTOR's vector routines do.
bool vectorGatherAvailable();

// The vector gather of `count` blocks, in from source pixel 0, out from target pixel 0.
void gatherBlocksAvx2(const GatherBlock* blocks, size_t count, const QRgb* in, QRgb* out);

}  // namespace display
