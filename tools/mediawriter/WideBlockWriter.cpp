/*
 * Writes a recording as wide blocks carrying the NVR mark. writeWideBlocks checks the channel
 * mask, sets the packing limits, and lets BlockPacker split the pictures of one PictureSource into
 * blocks, each placed at the sector the BlockCursor hands out next. For each block, layOutBlock
 * lays out the content, headerFor's header is written over its start, and putAudioRecord fills the
 * audio record when the recording has sound. firstSample runs on across blocks, so each block's
 * tone continues from the block before.
 */
#include "tools/mediawriter/WideBlockWriter.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "storage/records/BlockRecords.h"
#include "storage/records/Le.h"
#include "tools/mediawriter/BlockPacker.h"
#include "tools/mediawriter/MuLaw.h"

namespace mediawriter {
namespace {

constexpr double kToneHz = 523.25;
constexpr uint8_t kPictureItem = 0;
constexpr uint8_t kAudioItem = 1;

// An audio record: a header sector with the byte length at 8 and a stamp at
// 20 (seconds into the recording, counted from 1, so that it is never 0),
// then the mu-law bytes.
void putAudioRecord(std::vector<uint8_t>& content, const PackedBlock& block, uint64_t firstSample) {
    // The audio record starts right after the block's header sectors, where headerFor's audio item
    // points.
    uint8_t* record = content.data() + size_t(records::kBlockHeaderSectors) * kSectorBytes;
    records::putLe32(record + 8, block.audioBytes);
    // Example: a first picture at 2500 ms gives a stamp of 1 + 2 = 3.
    records::putLe32(record + 20, 1 + static_cast<uint32_t>(block.pictures.front().timeMs / 1000));
    // Produces audioBytes samples starting at firstSample, so the tone picks up where the previous
    // block's left off.
    const auto samples = muLawTone(firstSample, block.audioBytes, kWideAudioSampleRate, kToneHz);
    std::copy(samples.begin(), samples.end(), record + kSectorBytes);
}

TWideBlockHeader headerFor(const Recording& recording, const PackedBlock& block) {
    TWideBlockHeader h{};
    std::copy(records::kNvrMarker, records::kNvrMarker + 3, h.NvrMarker);
    h.StartTime = block.pictures.front().time;
    h.EndTime = block.pictures.back().time;
    uint32_t item = 0;
    if (recording.audio) {
        const auto& first = block.pictures.front();
        // The audio item takes the channel (less one) and time of the block's first picture.
        h.Items[item++] = {kAudioItem, static_cast<uint8_t>(first.channel - 1),
                           static_cast<int16_t>(records::kBlockHeaderSectors), first.timeMs};
    }
    // Offsets run from the first picture's sector, each advanced by that picture's sector count.
    // Example: a first picture at 20 taking 3 sectors puts the next at 23.
    uint32_t offset = block.firstPictureOffset();
    for (const auto& p : block.pictures) {
        h.Items[item++] = {kPictureItem, static_cast<uint8_t>(p.channel - 1), static_cast<int16_t>(offset), p.timeMs};
        offset += p.sectors();
    }
    // The count includes the audio item when there is one.
    h.ItemCount = item;
    return h;
}

WrittenBlock writeBlock(SparseImage& image, uint32_t sector, const Recording& recording, const PackedBlock& block,
                        uint64_t firstSample) {
    BlockContent content = layOutBlock(sector, recording, block);
    headerFor(recording, block).write(content.bytes.data());
    if (recording.audio) putAudioRecord(content.bytes, block, firstSample);
    image.writeSectors(sector, content.bytes);
    return content.written;
}

}  // namespace

uint8_t wideChannelMask(const Recording& recording) {
    // An explicit mask wins. Otherwise the single channel's bit is used, so channel 3 gives 0b100.
    if (recording.channelMask != 0) return recording.channelMask;
    if (recording.channel < 1 || recording.channel > 8) throw std::invalid_argument("wide channels are 1..8");
    return static_cast<uint8_t>(1u << (recording.channel - 1));
}

WrittenRecording writeWideBlocks(SparseImage& image, BlockCursor& cursor, const Recording& recording) {
    if (recording.pictures == 0) throw std::invalid_argument("a recording needs pictures");
    const uint8_t mask = wideChannelMask(recording);
    PictureSource source(recording);
    BlockLimits limits;
    limits.maxItems = records::kMaxWideBlockItems;
    limits.picturesPerBlock = recording.picturesPerBlock;
    limits.audio = recording.audio;
    limits.audioSampleRate = kWideAudioSampleRate;
    // Example: 25 fps with mask 0x0F gives 100 pictures per second.
    limits.picturesPerSecond = recording.fps * static_cast<uint32_t>(std::popcount(mask));
    BlockPacker packer(source, limits);

    WrittenRecording out;
    out.recordingKey = source.recordingKey();
    out.start = source.timeOf(0);
    out.end = source.timeOf(recording.pictures - 1);
    uint64_t firstSample = 0;
    packBlocks(packer, [&](const PackedBlock& block, bool) {
        out.blocks.push_back(writeBlock(image, cursor.take(), recording, block, firstSample));
        // Advances by this block's audio bytes, so the next block's samples follow on.
        firstSample += block.audioBytes;
    });
    return out;
}

}  // namespace mediawriter
