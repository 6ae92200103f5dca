/*
 * Turns an entry's sector span or file size into the position scroll bar's maximum, and a
 * picture's size code into NTSC or PAL. Block counts become position counts, each clamped to int.
 * The standard lookup takes its case's row and checks the NTSC codes before the PAL ones.
 */
#include "shell/source/SelectionRules.h"

#include <algorithm>
#include <array>
#include <climits>

#include "storage/records/BlockRecords.h"

namespace shell {
namespace {

constexpr uint32_t kBlockSectors = records::kBlockSectors;
constexpr uint32_t kHeaderSectors = records::kBlockHeaderSectors;
constexpr uint64_t kFileBlockBytes = uint64_t(kBlockSectors) * 512;
constexpr int64_t kPositionsPerBlock = 300;
constexpr int64_t kWidePositionsPerBlock = 250;

// Clamped into 0..INT_MAX, so a huge span gives the scroll bar INT_MAX instead of a wrapped int.
int32_t fitted(int64_t positions) { return int32_t(std::clamp<int64_t>(positions, 0, INT_MAX)); }

struct StandardRow {
    StandardCase standardCase;
    std::array<int, 6> ntsc;  // unused places hold 0, which is no size code
    std::array<int, 6> pal;
};

constexpr std::array<StandardRow, 5> kStandardRows = {{
    {StandardCase::Wide, {3, 4, 9, 11, 12, 13}, {5, 6, 10, 14, 15, 16}},
    {StandardCase::Disk5802, {18, 4}, {17, 6}},
    {StandardCase::LayoutBlocks, {7, 9}, {8, 10}},
    {StandardCase::FramePictures, {7, 9, 4}, {8, 10, 6}},
    {StandardCase::FieldPictures, {3, 4}, {5, 6}},
}};

// A code of zero or below never matches, so the zero padding of shorter rows is never read as a
// code.
bool listed(const std::array<int, 6>& codes, int sizeCode) {
    return sizeCode > 0 && std::find(codes.begin(), codes.end(), sizeCode) != codes.end();
}

}  // namespace

int32_t defaultPositionMaximum(uint32_t firstSector, uint32_t lastSector) {
    const uint32_t d = lastSector - firstSector;
    const int64_t partBlock = (d % kBlockSectors) >= kHeaderSectors ? 1 : 0;
    // There is at least one block, so even a span inside one block's header gets positions 0..299.
    // For example, one whole block plus the header's sectors makes 2 blocks and a maximum of 599.
    const int64_t blocks = std::max<int64_t>(int64_t(d / kBlockSectors) + partBlock, 1);
    return fitted(blocks * kPositionsPerBlock - 1);
}

int32_t widePositionMaximum(uint32_t firstSector, uint32_t lastSector) {
    const int64_t blocks = (lastSector - firstSector) >> 12;
    // For example, d = 8192 sectors gives B = 2 and a maximum of 749.
    return fitted(blocks * kWidePositionsPerBlock + kWidePositionsPerBlock - 1);
}

uint64_t fileBlockCount(uint64_t fileBytes) {
    // The trailing part must be strictly larger than a header, so a remainder exactly one header
    // long adds no block.
    const uint64_t partBlock = (fileBytes % kFileBlockBytes) > records::kBlockHeaderBytes ? 1 : 0;
    return fileBytes / kFileBlockBytes + partBlock;
}

std::optional<int32_t> filePositionMaximum(uint64_t fileBytes) {
    const uint64_t blocks = fileBlockCount(fileBytes);
    if (blocks == 0) return std::nullopt;
    // Capping at INT_MAX first keeps the product inside int64 before fitted clamps it.
    return fitted(int64_t(std::min<uint64_t>(blocks, INT_MAX)) * kPositionsPerBlock - 1);
}

std::optional<int> standardForSizeCode(StandardCase standardCase, int sizeCode) {
    for (const StandardRow& row : kStandardRows) {
        if (row.standardCase != standardCase) continue;
        // For example, LayoutBlocks with code 9 gives kNtsc, and with code 4 gives none.
        if (listed(row.ntsc, sizeCode)) return kNtsc;
        if (listed(row.pal, sizeCode)) return kPal;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace shell
