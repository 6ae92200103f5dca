// The two kinds of 2 MB block a recording is made of, as the export meets
// them: a default block's header lists its items by their offsets, a wide
// block's lists each item with its camera, kind, time and signed offset.
// Where the export depends on the kind (telling one recording's blocks from
// another's, what a raw copy reads and marks, which disk row lists the
// blocks) it asks the kind's row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "export/ExportJob.h"
#include "storage/RecorderMoments.h"

namespace exporting {

// What a block's header says of the recording it belongs to.
struct BlockMark {
    // Where its first picture record lies, in sectors from the block's
    // first sector; none when no item of the block is a picture.
    std::optional<int32_t> firstPicture;
    std::optional<MomentSeconds> start;
    uint8_t format = 0;  // the recording format, where the header names one (0: it names none)
};

struct BlockKind {
    // The mark of a block from its header's bytes; none when the header
    // lists no items, or more than it can hold.
    std::optional<BlockMark> (*mark)(std::span<const uint8_t> header);
    // The most items its header lists, as a copy reads the block as stored.
    uint32_t maxItems;
    // What a raw copy writes into a copied block so File Mode knows its kind.
    void (*markCopy)(std::span<uint8_t> block);
    // The first sector of the disk row that lists the blocks; none when the
    // request holds no row of this kind.
    std::optional<uint32_t> (*firstSector)(const TExportRequest& request);
};

extern const BlockKind kDefaultBlocks;
extern const BlockKind kWideBlocks;

}  // namespace exporting
