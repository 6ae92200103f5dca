/*
 * Builds a wide-format disk image one recording at a time. Each addRecording writes its blocks
 * through the shared cursor_, which runs from sector 16384 to the drive's end, and then keeps an
 * index row describing where those blocks landed. Rows stay in memory until finish writes the
 * format tag and the ring index, so finish comes after the last recording.
 */
#include "tools/mediawriter/WideDiskWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "storage/records/BlockRecords.h"
#include "tools/mediawriter/FormatTag.h"
#include "tools/mediawriter/WideBlockWriter.h"

namespace mediawriter {
namespace {

// First sector of the data area. The constructor points the cursor here, and placeNextBlockAt
// refuses any sector below it.
constexpr uint32_t kDataStart = 16384;

void setTypeFlag(TEntryRowWide& row, RecordingType type) {
    switch (type) {
    case RecordingType::Manual: row.ManualFlag = 1; break;
    case RecordingType::AlarmMotion: row.AlarmFlag = 1; break;
    case RecordingType::Timer: row.TimerFlag = 1; break;
    case RecordingType::RecIn: break;  // wide recorders have no "Rec in" flag
    }
}

void setChannelNames(TEntryRowWide& row, const Recording& recording) {
    for (int n = 0; n < 8; ++n) {
        char name[9];
        std::snprintf(name, sizeof name, "CAMERA %d", n + 1);
        // Every name starts as "CAMERA n", exactly eight characters copied without a terminator. A
        // given name replaces it, padded with spaces and cut at eight bytes, so "GATE" becomes
        // "GATE" plus four spaces.
        std::memcpy(row.ChannelNames[n], name, 8);
        const std::string& given = recording.channelNames[size_t(n)];
        if (given.empty()) continue;
        std::memset(row.ChannelNames[n], ' ', 8);
        std::memcpy(row.ChannelNames[n], given.data(), std::min<size_t>(given.size(), 8));
    }
}

}  // namespace

WideDiskWriter::WideDiskWriter(const std::string& path, const WideDiskOptions& options)
    : options_(options), image_(path, options.sizeBytes) {
    cursor_.dataStart = kDataStart;
    cursor_.next = kDataStart;
    cursor_.end = image_.driveSectors();
}

WrittenRecording WideDiskWriter::addRecording(const Recording& recording) {
    WrittenRecording written = writeWideBlocks(image_, cursor_, recording);
    TEntryRowWide row{};
    row.StartTime = written.start;
    row.EndTime = written.end;
    row.FirstSector = written.firstSector();
    row.LastSector = written.lastSector();
    row.ChannelMask = wideChannelMask(recording);
    setTypeFlag(row, recording.type);
    setChannelNames(row, recording);
    bool seen[8] = {};
    for (const auto& block : written.blocks)
        for (const auto& picture : block.pictures) {
            // Channels count from 1, so channel n uses slot n - 1. Only a channel's first picture
            // in block order is kept, as an offset from FirstSector, and channels never seen keep
            // 0.
            const int n = picture.channel - 1;
            if (seen[n]) continue;
            seen[n] = true;
            row.ChannelFirstPicture[n] = picture.sector - row.FirstSector;
        }
    rows_.push_back(row);
    return written;
}

void WideDiskWriter::placeNextBlockAt(uint32_t sector) {
    // The sector must start a whole block that fits between dataStart and the drive's end. It only
    // moves where the next addRecording begins.
    if (sector % records::kBlockSectors != 0 || sector < cursor_.dataStart ||
        sector > cursor_.end - records::kBlockSectors)
        throw std::invalid_argument("not a block of the data area");
    cursor_.next = sector;
}

void WideDiskWriter::finish() {
    writeFormatTag(image_, kTagSector, options_.formatTag);
    // Each row goes into its own buffer of sizeof(TEntryRowWide) bytes, in the order the rows were
    // added.
    std::vector<std::vector<uint8_t>> bytes;
    for (const auto& row : rows_) {
        bytes.emplace_back(sizeof(TEntryRowWide));
        row.write(bytes.back().data());
    }
    writeRingIndex(image_, kIndexSector, sizeof(TEntryRowWide), bytes, index);
}

}  // namespace mediawriter
