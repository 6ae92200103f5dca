// From coefficients to the destination: dequantisation and inverse DCT of
// one MCU row into the components' sample rows, then the rows of pixels.
// 4:2:0 chroma is interpolated between stored rows, so the last pixel row of
// an MCU row waits until the first chroma row of the next MCU row exists.
#include <algorithm>
#include <cstring>
#include <vector>

#include "JpegStreamDecoder.h"
#include "ZigZag.h"

namespace pictor {

int32_t CJpegStreamDecoder::InverseDctRow(int mcuRow, bool wholePictureGrid)
{
    for (int i = 0; i < info_.componentCount; ++i) {
        CJpegComponent& c = components_[i];
        const CDequantTable* table = quantTables_[c.quantTableId].get();
        if (table == nullptr) return kBadQuantTable;
        for (int v = 0; v < c.V; ++v) {
            const int blockRow = (wholePictureGrid ? mcuRow * c.V : 0) + v;
            int16_t* block = c.coefficients + size_t(blockRow) * size_t(c.blocksPerLine) * 64;
            // Block rows wholly below the picture are never shown.
            const bool shown = mcuRow * c.V + v < c.heightInBlocks;
            if (!wholePictureGrid) {
                // The entropy decoder fills zeroed blocks. Each block is
                // cleared as soon as it is transformed, while it is still in
                // the cache; the padding blocks the picture never shows are
                // cleared here.
                const int firstPadding = shown ? c.widthInBlocks : 0;
                std::memset(block + size_t(firstPadding) * 64, 0,
                            size_t(c.blocksPerLine - firstPadding) * 64 * sizeof(int16_t));
            }
            if (!shown) continue;
            uint8_t* out = c.samples + ptrdiff_t(v) * 8 * c.sampleStride;
            if (wholePictureGrid) {
                // The masks say which blocks carry AC coefficients; the
                // coefficients stay for a later production.
                const uint64_t* nonZero = c.nonZeroAc + size_t(blockRow) * size_t(c.blocksPerLine);
                uint8_t hasAc[64];
                for (int column = 0; column < c.widthInBlocks; column += 64) {
                    const int count = std::min(64, c.widthInBlocks - column);
                    for (int k = 0; k < count; ++k) hasAc[k] = nonZero[column + k] != 0 ? 1 : 0;
                    inverseDctRow_(block + size_t(column) * 64, hasAc, count, *table, out + column * 8,
                                   c.sampleStride, false);
                }
            } else {
                const uint8_t* hasAc = c.blockHasAc + size_t(v) * size_t(c.blocksPerLine);
                inverseDctRow_(block, hasAc, c.widthInBlocks, *table, out, c.sampleStride, true);
            }
            if (c.horizontalScale == 2) {
                // Margins repeat the first and last real samples, so the
                // interpolation needs no special case at the edges.
                for (int r = 0; r < 8; ++r) {
                    uint8_t* row = c.samples + ptrdiff_t(v * 8 + r) * c.sampleStride;
                    row[-1] = row[0];
                    row[c.sampleWidth] = row[c.sampleWidth - 1];
                }
            }
        }
    }
    emitMcuRow(mcuRow);
    return kOk;
}

int32_t CJpegStreamDecoder::InverseDctPicture()
{
    scansSinceProduction_ = false;
    for (int i = 0; i < info_.componentCount; ++i) {
        if (!quantTables_[components_[i].quantTableId]) return kBadQuantTable;
    }
    pendingRow_ = -1;
    firstBlackRow_ = -1;
    noteProgressiveReach();
    for (int row = 0; row < info_.mcuRows; ++row) {
        notifyObserver(row, true);
        InverseDctRow(row, true);
    }
    finishOutput();
    return kOk;
}

void CJpegStreamDecoder::emitRow(int row, int mcuRow, const RowSources& sources)
{
    const Reach reach = reachOf(mcuRow);
    if (reach == Reach::none) {
        if (firstBlackRow_ < 0) firstBlackRow_ = row;
        return;
    }
    if (firstBlackRow_ >= 0) emitBlackRowsBefore(row);
    rowsWritten_ = std::max(rowsWritten_, row + 1);
    uint8_t* pixels = destination_ + ptrdiff_t(row) * destinationStride_;
    if (rowSink_ != nullptr && !rowSink_->wants(row)) return;
    rowOutput_.emit(sources, pixels);
    if (reach == Reach::part) paintUnreached(mcuRow, pixels);
    if (rowSink_ != nullptr) rowSink_->take(row, pixels);
}

CJpegStreamDecoder::Reach CJpegStreamDecoder::reachOf(int mcuRow) const
{
    return static_cast<Reach>(mcuRowReach_[mcuRow]);
}

void CJpegStreamDecoder::noteRowReach(int mcuRow, bool whole)
{
    const uint8_t* reached = mcuReached_ + size_t(mcuRow) * size_t(info_.mcusPerRow);
    const bool none = !whole && std::memchr(reached, 1, size_t(info_.mcusPerRow)) == nullptr;
    mcuRowReach_[mcuRow] = static_cast<uint8_t>(whole ? Reach::whole : none ? Reach::none : Reach::part);
}

// A progressive picture's MCU shows what the data gave when the first DC
// scan of every component reached each of its blocks in the picture and no
// scan made up any of them.
void CJpegStreamDecoder::noteProgressiveReach()
{
    for (int y = 0; y < info_.mcuRows; ++y) {
        uint8_t* reached = mcuReached_ + size_t(y) * size_t(info_.mcusPerRow);
        bool whole = true;
        for (int x = 0; x < info_.mcusPerRow; ++x) {
            reached[x] = mcuArrived(x, y) ? 1 : 0;
            whole = whole && reached[x] != 0;
        }
        noteRowReach(y, whole);
    }
}

bool CJpegStreamDecoder::mcuArrived(int mcuColumn, int mcuRow) const
{
    for (int i = 0; i < info_.componentCount; ++i) {
        const CJpegComponent& c = components_[i];
        const int lastRow = std::min(c.heightInBlocks, (mcuRow + 1) * c.V);
        const int lastColumn = std::min(c.widthInBlocks, (mcuColumn + 1) * c.H);
        for (int row = mcuRow * c.V; row < lastRow; ++row) {
            const uint8_t* reach = c.blockReach + size_t(row) * size_t(c.blocksPerLine);
            for (int column = mcuColumn * c.H; column < lastColumn; ++column) {
                if (reach[column] != kDcArrived) return false;
            }
        }
    }
    return true;
}

void CJpegStreamDecoder::paintUnreached(int mcuRow, uint8_t* pixels) const
{
    const uint8_t* reached = mcuReached_ + size_t(mcuRow) * size_t(info_.mcusPerRow);
    const int width = std::min(destinationWidth_, info_.width);
    for (int x = 0; x < info_.mcusPerRow; ++x) {
        if (reached[x] == 0) paintBlack(pixels, x * info_.mcuWidth, std::min(width, (x + 1) * info_.mcuWidth));
    }
}

void CJpegStreamDecoder::paintBlack(uint8_t* pixels, int fromColumn, int toColumn) const
{
    if (fromColumn >= toColumn) return;
    const int channels = destinationChannels_;
    uint8_t* from = pixels + ptrdiff_t(fromColumn) * channels;
    std::memset(from, 0, size_t(toColumn - fromColumn) * size_t(channels));
    // Screen pixels stay opaque.
    if (destinationColour_ == kColourBgrx) {
        for (int x = 0; x < toColumn - fromColumn; ++x) from[4 * x + 3] = 255;
    }
}

void CJpegStreamDecoder::emitBlackRowsBefore(int row)
{
    const int width = std::min(destinationWidth_, info_.width);
    for (int black = firstBlackRow_; black < row; ++black) {
        if (rowSink_ != nullptr && !rowSink_->wants(black)) continue;
        uint8_t* pixels = destination_ + ptrdiff_t(black) * destinationStride_;
        paintBlack(pixels, 0, width);
        if (rowSink_ != nullptr) rowSink_->take(black, pixels);
    }
    firstBlackRow_ = -1;
}

void CJpegStreamDecoder::emitMcuRow(int mcuRow)
{
    if (!outputReady_) return;
    // The sample rows hold this MCU row now.
    rowOutput_.forgetSourceRows();
    const int outputHeight = std::min(destinationHeight_, info_.height);
    const int firstRow = mcuRow * info_.mcuHeight;
    const int count = info_.componentCount;
    RowSources sources;

    if (info_.samplingClass != kSampling420) {
        for (int r = 0; r < info_.mcuHeight && firstRow + r < outputHeight; ++r) {
            for (int i = 0; i < count; ++i) {
                sources.near[i] = sources.far[i] = components_[i].samples + ptrdiff_t(r) * components_[i].sampleStride;
            }
            emitRow(firstRow + r, mcuRow, sources);
        }
        return;
    }

    if (pendingRow_ >= 0) {
        // The previous MCU row's last pixel row: its chroma row lies below
        // it in this MCU row's first stored row.
        for (int i = 0; i < count; ++i) {
            const CJpegComponent& c = components_[i];
            sources.near[i] = c.previousRow;
            sources.far[i] = c.verticalScale == 2 ? c.samples : c.previousRow;
        }
        emitRow(pendingRow_, pendingRow_ / info_.mcuHeight, sources);
        pendingRow_ = -1;
    }
    for (int r = 0; r < info_.mcuHeight && firstRow + r < outputHeight; ++r) {
        if (r == info_.mcuHeight - 1) {
            pendingRow_ = firstRow + r;
            keepLastRows();
            break;
        }
        for (int i = 0; i < count; ++i) {
            const CJpegComponent& c = components_[i];
            if (c.verticalScale == 1) {
                sources.near[i] = sources.far[i] = c.samples + ptrdiff_t(r) * c.sampleStride;
                continue;
            }
            const int stored = r / 2;
            const uint8_t* near = c.samples + ptrdiff_t(stored) * c.sampleStride;
            const uint8_t* far;
            if (r % 2 == 0) {
                // Above: the previous MCU row's last chroma row, or at the
                // top of the picture the row itself.
                far = stored > 0 ? near - c.sampleStride : mcuRow > 0 ? c.previousRow : near;
            } else {
                // Below: the next stored row unless the picture ends here.
                const int below = mcuRow * (info_.mcuHeight / 2) + stored + 1;
                far = below < c.sampleHeight ? near + c.sampleStride : near;
            }
            sources.near[i] = near;
            sources.far[i] = far;
        }
        emitRow(firstRow + r, mcuRow, sources);
    }
}

void CJpegStreamDecoder::keepLastRows()
{
    rowOutput_.forgetSourceRows();
    for (int i = 0; i < info_.componentCount; ++i) {
        CJpegComponent& c = components_[i];
        const int lastRow = c.V * 8 - 1;
        std::memcpy(c.previousRow - kRowLead, c.samples - kRowLead + ptrdiff_t(lastRow) * c.sampleStride,
                    static_cast<size_t>(c.sampleStride));
    }
}

void CJpegStreamDecoder::finishOutput()
{
    if (pendingRow_ < 0) return;
    // The picture's last pixel row: nothing lies below its chroma row.
    RowSources sources;
    for (int i = 0; i < info_.componentCount; ++i) {
        sources.near[i] = sources.far[i] = components_[i].previousRow;
    }
    emitRow(pendingRow_, pendingRow_ / info_.mcuHeight, sources);
    pendingRow_ = -1;
}

void CJpegStreamDecoder::notifyObserver(int mcuRow, bool wholePictureGrid)
{
    if (observer_ == nullptr) return;
    for (int i = 0; i < info_.componentCount; ++i) {
        const CJpegComponent& c = components_[i];
        for (int v = 0; v < c.V; ++v) {
            const int blockRow = (wholePictureGrid ? mcuRow * c.V : 0) + v;
            const int16_t* blocks = c.coefficients + size_t(blockRow) * size_t(c.blocksPerLine) * 64;
            std::vector<int16_t> natural(size_t(c.blocksPerLine) * 64);
            for (size_t block = 0; block < size_t(c.blocksPerLine); ++block) {
                for (int at = 0; at < 64; ++at) {
                    natural[block * 64 + size_t(at)] = blocks[block * 64 + size_t(blockPlace(at / 8, at % 8))];
                }
            }
            observer_->onBlockRow(i, mcuRow * c.V + v, natural.data(), c.blocksPerLine);
        }
    }
}

}  // namespace pictor
