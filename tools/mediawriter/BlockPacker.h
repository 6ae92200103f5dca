// Splits the pictures of a recording into 2 MB blocks: each block takes
// pictures while its header can list them and they fit, together with the
// block's audio part sized for the time those pictures cover.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/mediawriter/PictureSource.h"

namespace mediawriter {

struct BlockLimits {
    uint32_t maxItems = 300;        // items the header lists, the audio part included
    uint32_t picturesPerBlock = 0;  // 0: no cap of its own
    bool audio = false;
    uint32_t audioSampleRate = 0;
    uint32_t picturesPerSecond = 25;  // over all channels
};

struct PackedBlock {
    uint32_t firstIndex = 0;
    std::vector<SourcePicture> pictures;
    uint32_t audioBytes = 0;
    uint32_t audioSectors = 0;  // the audio part's header sector and its data

    uint32_t firstPictureOffset() const;  // sectors from the block start
};

class BlockPacker {
public:
    BlockPacker(const PictureSource& source, const BlockLimits& limits);

    // The next block's pictures; false once every picture is placed.
    bool nextBlock(PackedBlock& block);

private:
    uint32_t audioBytesFor(uint32_t pictures) const;
    bool fits(const PackedBlock& block, uint32_t pictureSectors, const SourcePicture& next) const;

    const PictureSource& source_;
    BlockLimits limits_;
    uint32_t nextIndex_ = 0;
    std::optional<SourcePicture> pending_;
};

// A block's bytes from its first sector up to its last record, with the
// pictures in place behind the header and the audio part's room, and the
// account of where they lie. The caller puts in the header and the audio.
struct BlockContent {
    std::vector<uint8_t> bytes;
    WrittenBlock written;
};
BlockContent layOutBlock(uint32_t sector, const Recording& recording, const PackedBlock& block);

// Hands every block to write(block, isLast) in recording order; the packer
// looks one block ahead so the last one is known as it is written.
template <class WriteBlock>
void packBlocks(BlockPacker& packer, WriteBlock write) {
    PackedBlock current, following;
    bool have = packer.nextBlock(current);
    while (have) {
        const bool more = packer.nextBlock(following);
        write(current, !more);
        current = std::move(following);
        have = more;
    }
}

}  // namespace mediawriter
