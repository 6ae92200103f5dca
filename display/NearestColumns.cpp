#include "display/NearestColumns.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "decoders/pictor/pictor.h"

namespace display {
namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000u;
constexpr int kBlockPixels = 8;
constexpr int kWindowPixels = 16;

// The block for the eight target pixels from `first` on, if their source
// pixels fit in sixteen that lie inside the row. The window starts at the
// first pixel's source column, or earlier at the row's end.
std::optional<GatherBlock> blockAt(const std::vector<int>& columns, size_t first, int sourceWidth) {
    if (sourceWidth < kWindowPixels) return std::nullopt;
    const int window = std::min(columns[first], sourceWidth - kWindowPixels);
    if (columns[first + kBlockPixels - 1] - window >= kWindowPixels) return std::nullopt;
    GatherBlock block;
    block.first = window;
    for (int k = 0; k < kBlockPixels; ++k) {
        const int offset = columns[first + size_t(k)] - window;
        block.lane[k] = offset % kBlockPixels;
        block.upper[k] = offset >= kBlockPixels ? -1 : 0;
    }
    return block;
}

}  // namespace

bool vectorGatherAvailable() { return PictorVectorRoutines() != 0; }

// The blocks run from the first target pixel while the columns allow them;
// a stretch draws the picture at most about twice smaller, so they reach
// nearly every row's end.
NearestColumns::NearestColumns(std::vector<int> columns, int sourceWidth) : columns_(std::move(columns)) {
    if (!vectorGatherAvailable()) return;
    for (size_t first = 0; first + kBlockPixels <= columns_.size(); first += kBlockPixels) {
        const std::optional<GatherBlock> block = blockAt(columns_, first, sourceWidth);
        if (!block) break;
        blocks_.push_back(*block);
    }
}

void NearestColumns::gatherOpaque(const QRgb* in, QRgb* out) const {
    if (!blocks_.empty()) gatherBlocksAvx2(blocks_.data(), blocks_.size(), in, out);
    gatherPlainFrom(vectorPixels(), in, out);
}

void NearestColumns::gatherOpaquePlain(const QRgb* in, QRgb* out) const { gatherPlainFrom(0, in, out); }

void NearestColumns::gatherPlainFrom(size_t first, const QRgb* in, QRgb* out) const {
    const int* column = columns_.data();
    for (size_t i = first; i < columns_.size(); ++i) out[i] = in[column[i]] | kOpaqueBlack;
}

}  // namespace display
