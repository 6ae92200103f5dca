/*
 * Splits a recording's pictures into blocks and lays each block out as bytes. nextBlock pulls
 * pictures from the source one by one. A picture that no longer fits is kept in pending_ to open
 * the next block, so calls must go in order until false comes back. layOutBlock then places a
 * packed block's records in a zeroed buffer.
 */
#include "tools/mediawriter/BlockPacker.h"

#include <algorithm>
#include <stdexcept>

#include "storage/records/BlockRecords.h"
#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

uint32_t PackedBlock::firstPictureOffset() const { return records::kBlockHeaderSectors + audioSectors; }

BlockPacker::BlockPacker(const PictureSource& source, const BlockLimits& limits) : source_(source), limits_(limits) {}

// Rounds the sample count up to whole bytes: 7 pictures at 30 per second and 8000 Hz give 56000 /
// 30 = 1866.67, so 1867 bytes.
uint32_t BlockPacker::audioBytesFor(uint32_t pictures) const {
    if (!limits_.audio) return 0;
    const uint64_t samples = uint64_t(pictures) * limits_.audioSampleRate;
    return static_cast<uint32_t>((samples + limits_.picturesPerSecond - 1) / limits_.picturesPerSecond);
}

// Tests the block as if next were added: the picture cap, the header's item count with the audio
// item, and the sectors of the header, the audio part (one header sector plus data rounded up) and
// every picture against the block size.
bool BlockPacker::fits(const PackedBlock& block, uint32_t pictureSectors, const SourcePicture& next) const {
    const uint32_t pictures = static_cast<uint32_t>(block.pictures.size()) + 1;
    if (limits_.picturesPerBlock != 0 && pictures > limits_.picturesPerBlock) return false;
    if (pictures + (limits_.audio ? 1 : 0) > limits_.maxItems) return false;
    const uint32_t audioSectors = limits_.audio ? 1 + (audioBytesFor(pictures) + kSectorBytes - 1) / kSectorBytes : 0;
    return records::kBlockHeaderSectors + audioSectors + pictureSectors + next.sectors() <= records::kBlockSectors;
}

bool BlockPacker::nextBlock(PackedBlock& block) {
    block = PackedBlock{};
    // A picture pending from the last call was already taken from the source, so its index is one
    // before nextIndex_.
    block.firstIndex = nextIndex_ - (pending_ ? 1 : 0);
    uint32_t pictureSectors = 0;
    while (pending_ || nextIndex_ < source_.count()) {
        if (!pending_) pending_ = source_.make(nextIndex_++);
        if (!fits(block, pictureSectors, *pending_)) {
            // An empty block that still refuses a picture would refuse it forever, so this throws
            // instead of looping on empty blocks.
            if (block.pictures.empty()) throw std::runtime_error("a picture does not fit an empty block");
            break;
        }
        pictureSectors += pending_->sectors();
        block.pictures.push_back(std::move(*pending_));
        pending_.reset();
    }
    if (block.pictures.empty()) return false;
    block.audioBytes = audioBytesFor(static_cast<uint32_t>(block.pictures.size()));
    block.audioSectors = limits_.audio ? 1 + (block.audioBytes + kSectorBytes - 1) / kSectorBytes : 0;
    return true;
}

}  // namespace mediawriter

namespace mediawriter {

// Walks the pictures twice: first to find where the last record ends and size the buffer, then to
// copy each record to its offset, so a record shorter than its sectors leaves zero padding.
BlockContent layOutBlock(uint32_t sector, const Recording& recording, const PackedBlock& block) {
    BlockContent content;
    WrittenBlock& written = content.written;
    written.sector = sector;
    if (block.audioSectors > 0) {
        written.audioSector = sector + records::kBlockHeaderSectors;
        written.audioDataSectors = block.audioSectors - 1;
    }
    uint32_t offset = block.firstPictureOffset();
    for (const auto& p : block.pictures) offset += p.sectors();
    written.endOffset = offset;

    content.bytes.assign(size_t(offset) * kSectorBytes, 0);
    offset = block.firstPictureOffset();
    for (const auto& p : block.pictures) {
        std::copy(p.record.begin(), p.record.end(), content.bytes.begin() + size_t(offset) * kSectorBytes);
        written.pictures.push_back({sector + offset, static_cast<uint32_t>(p.record.size()), recording.width,
                                    recording.height, p.channel, p.time});
        offset += p.sectors();
    }
    return content;
}

}  // namespace mediawriter
