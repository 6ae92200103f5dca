// The 2048-byte headers at the start of every 2 MB recording block: the
// default format's header with its 6-byte item table (also the header of every
// block of a plain recording file), and the wide ("NVR") format's header with
// 8-byte items. Item offsets count sectors from the block's first sector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/Le.h"
#include "storage/records/RecTime.h"

namespace records {

inline constexpr uint32_t kBlockSectors = 4096;  // 2 MB
inline constexpr uint32_t kBlockHeaderBytes = 2048;
inline constexpr uint32_t kBlockHeaderSectors = 4;
inline constexpr uint32_t kMaxBlockItems = 300;
inline constexpr uint32_t kMaxWideBlockItems = 250;
inline constexpr uint8_t kBlockOpen = 'X';    // the recorder is still writing the block
inline constexpr uint8_t kBlockClosed = 'S';
inline constexpr char kNvrMarker[3] = {'N', 'V', 'R'};
// The recording format of blocks that hold MPEG-4 groups instead of JPEG pictures.
inline constexpr int32_t kMpeg4RecordFormat = 8;
// The format byte of the blocks of wide recorders: read as MPEG-4 blocks, with
// the disk tool's WideMode set to it.
inline constexpr int32_t kWideBlockFormat = 9;

// The first sector of the block that holds the sector. The blocks of a
// recording lie a whole number of blocks after its first one, which need not
// lie on a multiple of 4096 sectors (area-label disks); a sector before the
// first such block gives that block's place in the first 4096 sectors.
inline uint64_t blockHolding(uint64_t sector, uint32_t firstBlock) {
    const uint64_t phase = firstBlock % kBlockSectors;
    if (sector < phase) return phase;
    return (sector - phase) / kBlockSectors * kBlockSectors + phase;
}

}  // namespace records

struct TPictureItem {
    uint16_t SectorOffset;
    uint8_t Reserved2[4];

    static constexpr size_t kBytes = 6;

    static std::optional<TPictureItem> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        TPictureItem i;
        i.SectorOffset = *r.u16le(0);
        r.copy(2, i.Reserved2);
        return i;
    }
    void write(uint8_t* p) const {
        records::putLe16(p, SectorOffset);
        std::memcpy(p + 2, Reserved2, sizeof Reserved2);
    }
};
static_assert(sizeof(TPictureItem) == TPictureItem::kBytes);

// The default format's block header. With AudioPartFlag set, item 0 is the
// block's audio part and the pictures are items 1 to ItemCount - 1. The last
// two bytes of item 299 are the first two of BlockChannelLayout, so the table
// stops one item short and the struct keeps item 299's offset by itself; use
// itemOffset()/setItemOffset() for every item.
struct TBlockHeader {
    uint8_t Reserved0;
    // "NVR" on NVR media; elsewhere its last byte is the block state ('X'
    // while the recorder writes the block, 'S' once it is closed).
    char NvrMarker[3];
    TRecTime StartTime;
    TRecTime EndTime;
    uint32_t ItemCount;  // a header is valid with 1..300 items
    uint8_t AudioPartFlag;
    uint8_t RecordFormat;         // 8 (or 9): MPEG-4 groups; other values JPEG pictures
    uint16_t FirstPictureOffset;  // sector offset of the first picture when an audio part is present
    uint8_t Reserved28[6];
    TPictureItem Items[299];
    uint16_t Item299SectorOffset;
    uint8_t Item299Reserved[2];
    uint32_t BlockChannelLayout;  // channel layout of the block, 4 = quad
    uint8_t Reserved1836[212];

    uint8_t BlockState() const { return static_cast<uint8_t>(NvrMarker[2]); }
    void setBlockState(uint8_t state) { NvrMarker[2] = static_cast<char>(state); }
    bool hasNvrMarker() const { return std::memcmp(NvrMarker, records::kNvrMarker, 3) == 0; }

    uint16_t itemOffset(size_t i) const {
        if (i < 299) return Items[i].SectorOffset;
        return i == 299 ? Item299SectorOffset : 0;
    }
    void setItemOffset(size_t i, uint16_t sectorOffset) {
        if (i < 299) Items[i].SectorOffset = sectorOffset;
        else if (i == 299) Item299SectorOffset = sectorOffset;
    }

    static std::optional<TBlockHeader> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, records::kBlockHeaderBytes)) return std::nullopt;
        TBlockHeader h;
        h.Reserved0 = *r.u8(0);
        r.copy(1, h.NvrMarker);
        h.StartTime = *TRecTime::read(bytes.subspan(4));
        h.EndTime = *TRecTime::read(bytes.subspan(12));
        h.ItemCount = *r.u32le(20);
        h.AudioPartFlag = *r.u8(24);
        h.RecordFormat = *r.u8(25);
        h.FirstPictureOffset = *r.u16le(26);
        r.copy(28, h.Reserved28);
        for (size_t i = 0; i < 299; ++i) h.Items[i] = *TPictureItem::read(bytes.subspan(34 + 6 * i));
        h.Item299SectorOffset = *r.u16le(1828);
        r.copy(1830, h.Item299Reserved);
        h.BlockChannelLayout = *r.u32le(1832);
        r.copy(1836, h.Reserved1836);
        return h;
    }
    void write(uint8_t* p) const {
        p[0] = Reserved0;
        std::memcpy(p + 1, NvrMarker, sizeof NvrMarker);
        StartTime.write(p + 4);
        EndTime.write(p + 12);
        records::putLe32(p + 20, ItemCount);
        p[24] = AudioPartFlag;
        p[25] = RecordFormat;
        records::putLe16(p + 26, FirstPictureOffset);
        std::memcpy(p + 28, Reserved28, sizeof Reserved28);
        for (size_t i = 0; i < 299; ++i) Items[i].write(p + 34 + 6 * i);
        records::putLe16(p + 1828, Item299SectorOffset);
        std::memcpy(p + 1830, Item299Reserved, sizeof Item299Reserved);
        records::putLe32(p + 1832, BlockChannelLayout);
        std::memcpy(p + 1836, Reserved1836, sizeof Reserved1836);
    }
};
static_assert(sizeof(TBlockHeader) == records::kBlockHeaderBytes);
static_assert(offsetof(TBlockHeader, NvrMarker) == 1);
static_assert(offsetof(TBlockHeader, StartTime) == 4);
static_assert(offsetof(TBlockHeader, EndTime) == 12);
static_assert(offsetof(TBlockHeader, ItemCount) == 20);
static_assert(offsetof(TBlockHeader, AudioPartFlag) == 24);
static_assert(offsetof(TBlockHeader, RecordFormat) == 25);
static_assert(offsetof(TBlockHeader, FirstPictureOffset) == 26);
static_assert(offsetof(TBlockHeader, Items) == 34);
static_assert(offsetof(TBlockHeader, Item299SectorOffset) == 34 + 6 * 299);
static_assert(offsetof(TBlockHeader, BlockChannelLayout) == 1832);

// An item of a wide block: SkipFlag 0 is a picture, 1 an audio record (picture
// walks pass over every item whose flag is not 0).
struct TWidePictureItem {
    uint8_t SkipFlag;
    uint8_t Channel;       // 0-based
    int16_t SectorOffset;  // from the block's first sector
    int32_t TimeMs;

    static constexpr size_t kBytes = 8;

    static std::optional<TWidePictureItem> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        return TWidePictureItem{*r.u8(0), *r.u8(1), *r.s16le(2), *r.s32le(4)};
    }
    void write(uint8_t* p) const {
        p[0] = SkipFlag;
        p[1] = Channel;
        records::putLe16(p + 2, static_cast<uint16_t>(SectorOffset));
        records::putLe32(p + 4, static_cast<uint32_t>(TimeMs));
    }
};
static_assert(sizeof(TWidePictureItem) == TWidePictureItem::kBytes);

// The wide format's block header, also that of NVR recording files, whose
// folder scan takes the block times at 4 and 12 as in the default header.
struct TWideBlockHeader {
    uint8_t Reserved0;
    char NvrMarker[3];
    TRecTime StartTime;
    TRecTime EndTime;
    uint32_t ItemCount;  // at most 250
    uint8_t Reserved24[24];
    TWidePictureItem Items[250];

    bool hasNvrMarker() const { return std::memcmp(NvrMarker, records::kNvrMarker, 3) == 0; }

    static std::optional<TWideBlockHeader> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, records::kBlockHeaderBytes)) return std::nullopt;
        TWideBlockHeader h;
        h.Reserved0 = *r.u8(0);
        r.copy(1, h.NvrMarker);
        h.StartTime = *TRecTime::read(bytes.subspan(4));
        h.EndTime = *TRecTime::read(bytes.subspan(12));
        h.ItemCount = *r.u32le(20);
        r.copy(24, h.Reserved24);
        for (size_t i = 0; i < 250; ++i) h.Items[i] = *TWidePictureItem::read(bytes.subspan(48 + 8 * i));
        return h;
    }
    void write(uint8_t* p) const {
        p[0] = Reserved0;
        std::memcpy(p + 1, NvrMarker, sizeof NvrMarker);
        StartTime.write(p + 4);
        EndTime.write(p + 12);
        records::putLe32(p + 20, ItemCount);
        std::memcpy(p + 24, Reserved24, sizeof Reserved24);
        for (size_t i = 0; i < 250; ++i) Items[i].write(p + 48 + 8 * i);
    }
};
static_assert(sizeof(TWideBlockHeader) == records::kBlockHeaderBytes);
static_assert(offsetof(TWideBlockHeader, NvrMarker) == 1);
static_assert(offsetof(TWideBlockHeader, StartTime) == 4);
static_assert(offsetof(TWideBlockHeader, EndTime) == 12);
static_assert(offsetof(TWideBlockHeader, ItemCount) == 20);
static_assert(offsetof(TWideBlockHeader, Items) == 48);
