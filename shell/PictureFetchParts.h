// What the picture fetch's own files share: a recording file's block size,
// an entry row's first sector, the placement of a position among the items
// of wide blocks, and the scan of block headers through which the fetch
// answers playback's steps and ticks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "shell/PictureFetch.h"
#include "storage/PictureReadState.h"
#include "storage/RecordingFacts.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/IndexRecords.h"

namespace shell {

inline constexpr uint64_t kFileBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;

inline uint32_t firstSectorOf(std::span<const uint8_t> row) {
    return records::ByteReader(row).field<&TEntryRow::FirstSector>().value_or(0);
}

// The picture a later fetch of wide-item blocks shows at the position, whose
// block `header` holds: the placed item or, past items marked skip, the next
// picture item, in the blocks after it while readLater finds them. False when
// the entry holds no picture from there on, or none within a damaged
// stretch's length; `place` then tells where the walk ended.
bool placeAmongSkipItems(uint32_t position, const BlockLayout& layout, uint32_t base, std::span<uint8_t> header,
                         const std::function<bool(int32_t block, std::span<uint8_t> header)>& readLater, PicturePlace& place);

// The headers one look of playback at the positions of the entry on show
// reads (one step's, or the ticks' of one playing): each block once, into
// buffers and facts of the scan's own, so that the reading position and the
// facts of the recording on show stay as they are. Blocks are known by the
// base they are counted from and their number.
struct PictureFetch::ScanHeaders {
    using BlockKey = std::pair<uint32_t, int32_t>;
    using WideHeader = std::array<uint8_t, records::kBlockHeaderBytes>;

    explicit ScanHeaders(TNoxTool& diskTool) : tool(diskTool) {}
    // The disk tool's header cache may name a buffer of the scan, which goes with it.
    ~ScanHeaders() { tool.dropHeaderCache(); }
    ScanHeaders(const ScanHeaders&) = delete;
    ScanHeaders& operator=(const ScanHeaders&) = delete;

    TNoxTool& tool;
    TRecordingFacts facts;
    // Default-format blocks and recording files, by the block of the position: the block read and its header.
    std::map<BlockKey, std::pair<int32_t, std::array<uint8_t, PictureReadState::kBlockHeaderBufferBytes>>> laterBlocks;
    // Wide-item blocks: a position's own, and those after it that the walk past skip items reads.
    std::map<BlockKey, WideHeader> ownBlocks;
    std::map<BlockKey, std::optional<WideHeader>> walkedBlocks;

    // The chosen camera's picture nearest a block where the block holds
    // none: its last in the blocks up to a block, its first from a block on.
    std::map<BlockKey, std::optional<uint32_t>> cameraUpTo;
    std::map<BlockKey, std::optional<uint32_t>> cameraFrom;
    // The moments of the pictures looked at, by their sector.
    std::map<uint32_t, std::optional<int64_t>> pictureMoments;

    // A position's own block, read whatever it holds, once.
    const WideHeader& ownBlock(uint32_t base, int32_t block, const ReadWideBlock& own) {
        auto [it, fresh] = ownBlocks.try_emplace({base, block});
        if (fresh) own(block, it->second);
        return it->second;
    }

    // The walk's reads of the blocks after a position's own, each read once.
    ReadWideBlock cachedLater(uint32_t base, const ReadWideBlock& later) {
        return [this, base, later](int32_t block, std::span<uint8_t> header) {
            auto [it, fresh] = walkedBlocks.try_emplace({base, block});
            if (fresh) {
                WideHeader read{};
                if (later(block, read)) it->second = read;
            }
            if (!it->second) return false;
            std::copy(it->second->begin(), it->second->end(), header.begin());
            return true;
        };
    }
};

}  // namespace shell
