/*
 * Writes a recording's pictures into the image as blocks of the default format. writeDefaultBlocks
 * sets the packer's limits from the recording and passes each packed block to writeBlock.
 * writeBlock lays out the pictures, puts the header over the first sectors and fills the audio
 * part with a tone, then writes the whole range at once. Only the last block can be left open, and
 * firstSample carries across blocks so the tone runs on unbroken.
 */
#include "tools/mediawriter/DefaultBlockWriter.h"

#include <algorithm>
#include <stdexcept>

#include "storage/records/BlockRecords.h"
#include "storage/records/Le.h"
#include "tools/mediawriter/BlockPacker.h"
#include "tools/mediawriter/MuLaw.h"

namespace mediawriter {
namespace {

constexpr double kToneHz = 440.0;

// The audio part: a header sector whose u32 at 8 counts the data sectors,
// then the mu-law bytes.
void putAudioPart(std::vector<uint8_t>& content, const PackedBlock& block, uint64_t firstSample, uint32_t rate) {
    // The audio part starts right after the block header, and its data starts one sector further
    // in.
    uint8_t* part = content.data() + size_t(records::kBlockHeaderSectors) * kSectorBytes;
    records::putLe32(part + 8, block.audioSectors - 1);
    const auto samples = muLawTone(firstSample, block.audioBytes, rate, kToneHz);
    std::copy(samples.begin(), samples.end(), part + kSectorBytes);
}

// An open block's header lists at most openBlockListedPictures pictures, though all of them are in
// its bytes. EndTime is the time of the last listed picture, or of the first picture when none is
// listed.
TBlockHeader headerFor(const Recording& recording, const PackedBlock& block, bool open) {
    TBlockHeader h{};
    h.setBlockState(open ? records::kBlockOpen : records::kBlockClosed);
    const uint32_t pictures = static_cast<uint32_t>(block.pictures.size());
    const uint32_t listed = open ? std::min(recording.openBlockListedPictures, pictures) : pictures;
    const uint32_t audioItems = recording.audio ? 1 : 0;
    h.StartTime = block.pictures.front().time;
    h.EndTime = block.pictures[listed > 0 ? listed - 1 : 0].time;
    h.ItemCount = listed + audioItems;
    h.AudioPartFlag = static_cast<uint8_t>(audioItems);
    h.RecordFormat = recording.recordFormat;
    h.FirstPictureOffset = recording.audio ? static_cast<uint16_t>(block.firstPictureOffset()) : 0;
    h.BlockChannelLayout = recording.blockChannelLayout;
    // Item 0 is the audio part, so picture i becomes item i + 1 when audio is on.
    if (recording.audio) h.setItemOffset(0, records::kBlockHeaderSectors);
    uint32_t offset = block.firstPictureOffset();
    for (uint32_t i = 0; i < listed; ++i) {
        h.setItemOffset(audioItems + i, static_cast<uint16_t>(offset));
        offset += block.pictures[i].sectors();
    }
    return h;
}

WrittenBlock writeBlock(SparseImage& image, uint32_t sector, const Recording& recording, const PackedBlock& block,
                        bool open, uint64_t firstSample) {
    BlockContent content = layOutBlock(sector, recording, block);
    content.written.open = open;
    headerFor(recording, block, open).write(content.bytes.data());
    if (recording.audio)
        putAudioPart(content.bytes, block, firstSample,
                     audioSampleRateFor(recording.recordFormat, recording.audioRateCode));
    image.writeSectors(sector, content.bytes);
    return content.written;
}

}  // namespace

WrittenRecording writeDefaultBlocks(SparseImage& image, BlockCursor& cursor, const Recording& recording) {
    // An empty recording would give no block and no first or last time.
    if (recording.recordCount() == 0) throw std::invalid_argument("a recording needs pictures");
    PictureSource source(recording);
    BlockLimits limits;
    limits.maxItems = records::kMaxBlockItems;
    limits.picturesPerBlock = recording.picturesPerBlock;
    limits.audio = recording.audio;
    limits.audioSampleRate = audioSampleRateFor(recording.recordFormat, recording.audioRateCode);
    limits.picturesPerSecond = recording.fps;
    BlockPacker packer(source, limits);

    WrittenRecording out;
    out.recordingKey = source.recordingKey();
    out.start = source.timeOf(0);
    out.end = source.timeOf(recording.recordCount() - 1);
    uint64_t firstSample = 0;
    packBlocks(packer, [&](const PackedBlock& block, bool last) {
        const bool open = last && recording.openLastBlock;
        out.blocks.push_back(writeBlock(image, cursor.take(), recording, block, open, firstSample));
        // Each block's audio bytes advance the sample position, so the next block's tone picks up
        // where this one stopped.
        firstSample += block.audioBytes;
    });
    return out;
}

}  // namespace mediawriter
