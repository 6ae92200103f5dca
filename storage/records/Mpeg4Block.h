// The record in which recorders keep one MPEG-4 group of frames of one camera
// picture, with the group's audio and its text GPS: a fixed header followed by
// the group's entries. Entry 0 is what the decoder must see before the first
// frame (the sequence header); entries 1 to FrameCount are the frames. Entry i
// runs from boundary i to boundary i + 1 of the offset table, whose 34th
// boundary is the audio offset, so a group of 32 frames ends its last frame
// where its audio begins, or at the record's end when it has no audio.
// Offsets count bytes from the record's first byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/FieldList.h"
#include "storage/records/RecTime.h"

namespace records {

inline constexpr char kMpeg4Tag[4] = {'M', 'P', 'G', '4'};
inline constexpr uint32_t kMaxMpeg4RecordBytes = 1048576;
inline constexpr uint16_t kMaxMpeg4Frames = 32;

}  // namespace records

struct TMpeg4Block {
    char Tag[4];  // "MPG4"
    uint8_t Reserved4[4];
    uint32_t RecordSize;  // bytes of the whole record
    TRecTime BlockTime;
    uint8_t StandardCode;
    uint8_t FrameRate;  // frames per second
    uint16_t FrameCount;
    uint8_t Reserved24[8];
    uint32_t FrameOffsets[33];
    uint32_t AudioOffset;  // 0: no audio part
    uint32_t AudioLength;
    uint8_t Reserved172[8];
    uint16_t Width;
    uint16_t Height;
    uint8_t Reserved184[8];
    uint32_t GpsTextOffset;  // 0: no text GPS part
    uint16_t GpsTextLength;
    uint8_t Reserved198[6];
    uint8_t VehicleSignals[9];
    uint8_t Reserved213[43];

    static constexpr size_t kBytes = 256;
    static constexpr size_t kBoundaries = 34;  // the 33 frame offsets and the audio offset or record end

    // Where entry i begins (i = 0..33); entry i ends where entry i + 1 begins.
    uint32_t boundary(size_t i) const {
        if (i < 33) return FrameOffsets[i];
        return AudioOffset != 0 ? AudioOffset : RecordSize;
    }

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TMpeg4Block::Tag, 0);
        f(&TMpeg4Block::Reserved4, 4);
        f(&TMpeg4Block::RecordSize, 8);
        f(&TMpeg4Block::BlockTime, 12);
        f(&TMpeg4Block::StandardCode, 20);
        f(&TMpeg4Block::FrameRate, 21);
        f(&TMpeg4Block::FrameCount, 22);
        f(&TMpeg4Block::Reserved24, 24);
        f(&TMpeg4Block::FrameOffsets, 32);
        f(&TMpeg4Block::AudioOffset, 164);
        f(&TMpeg4Block::AudioLength, 168);
        f(&TMpeg4Block::Reserved172, 172);
        f(&TMpeg4Block::Width, 180);
        f(&TMpeg4Block::Height, 182);
        f(&TMpeg4Block::Reserved184, 184);
        f(&TMpeg4Block::GpsTextOffset, 192);
        f(&TMpeg4Block::GpsTextLength, 196);
        f(&TMpeg4Block::Reserved198, 198);
        f(&TMpeg4Block::VehicleSignals, 204);
        f(&TMpeg4Block::Reserved213, 213);
    }
    static std::optional<TMpeg4Block> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TMpeg4Block>(0);
    }
};
static_assert(sizeof(TMpeg4Block) == TMpeg4Block::kBytes);
static_assert(records::fieldsTile<TMpeg4Block>(TMpeg4Block::kBytes));

namespace records {

// The text GPS part the block's GpsTextOffset names: its length in the byte
// at 2, or, where that byte is 255, in the 16-bit word at 3; the text follows
// the length. The text as far as the part holds it; none when the part is
// too short to give its length.
inline std::optional<std::span<const uint8_t>> mpeg4GpsText(std::span<const uint8_t> part) {
    constexpr size_t kShortLengthAt = 2;
    constexpr uint8_t kLongLengthMark = 255;
    constexpr size_t kLongLengthAt = 3;
    const ByteReader reader(part);
    const std::optional<uint8_t> shortLength = reader.u8(kShortLengthAt);
    if (!shortLength) return std::nullopt;
    size_t length = *shortLength;
    size_t textAt = kShortLengthAt + 1;
    if (*shortLength == kLongLengthMark) {
        const std::optional<uint16_t> longLength = reader.u16le(kLongLengthAt);
        if (!longLength) return std::nullopt;
        length = *longLength;
        textAt = kLongLengthAt + 2;
    }
    const std::span<const uint8_t> available = part.subspan(std::min(textAt, part.size()));
    return available.first(std::min(length, available.size()));
}

}  // namespace records
