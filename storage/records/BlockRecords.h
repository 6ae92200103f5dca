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
#include "storage/records/FieldList.h"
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
// The kinds of a wide block's items, by their SkipFlag. The viewer's time
// search and picture positions take only picture items; the export's wide
// walk takes every item but an audio record as its camera's picture.
inline constexpr uint8_t kWidePictureItem = 0;
inline constexpr uint8_t kWideAudioItem = 1;
// The recording formats of blocks of JPEG pictures, by how their pictures
// hold the cameras: field pictures (two formats), one frame picture of four
// cameras, four pictures in one record, and split pictures laid out by the
// block's channel layout.
inline constexpr int32_t kFieldRecordFormat = 0;
inline constexpr int32_t kQuadRecordFormat = 1;
inline constexpr int32_t kFieldRecordFormat2 = 2;
inline constexpr int32_t kFourPictureRecordFormat = 3;
inline constexpr int32_t kLayoutRecordFormat = 4;
// The channel layouts of split pictures, as a block's layout and byte 48 of
// its pictures give them: four quarters, one camera over the top half and two
// beside each other below, one camera over each half.
inline constexpr int32_t kQuadLayout = 4;
inline constexpr int32_t kOneOverTwoLayout = 5;
inline constexpr int32_t kOneOverOneLayout = 7;
// The recording format of blocks that hold MPEG-4 groups instead of JPEG pictures.
inline constexpr int32_t kMpeg4RecordFormat = 8;
// The format byte of the blocks of wide recorders: read as MPEG-4 blocks, with
// the reader's WideMode set to it.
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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TPictureItem::SectorOffset, 0);
        f(&TPictureItem::Reserved2, 2);
    }
    static std::optional<TPictureItem> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TPictureItem>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TPictureItem) == TPictureItem::kBytes);
static_assert(records::fieldsTile<TPictureItem>(TPictureItem::kBytes));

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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TBlockHeader::Reserved0, 0);
        f(&TBlockHeader::NvrMarker, 1);
        f(&TBlockHeader::StartTime, 4);
        f(&TBlockHeader::EndTime, 12);
        f(&TBlockHeader::ItemCount, 20);
        f(&TBlockHeader::AudioPartFlag, 24);
        f(&TBlockHeader::RecordFormat, 25);
        f(&TBlockHeader::FirstPictureOffset, 26);
        f(&TBlockHeader::Reserved28, 28);
        f(&TBlockHeader::Items, 34);
        f(&TBlockHeader::Item299SectorOffset, 34 + 6 * 299);
        f(&TBlockHeader::Item299Reserved, 1830);
        f(&TBlockHeader::BlockChannelLayout, 1832);
        f(&TBlockHeader::Reserved1836, 1836);
    }
    static std::optional<TBlockHeader> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TBlockHeader>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }

    // Item i's sector offset (i = 0..299) from a header's bytes, reading that
    // field alone, for walks that take one item at a time; none past item 299
    // or the bytes' end.
    static std::optional<uint16_t> itemOffsetIn(std::span<const uint8_t> header, size_t i);
};
static_assert(sizeof(TBlockHeader) == records::kBlockHeaderBytes);
static_assert(records::fieldsTile<TBlockHeader>(records::kBlockHeaderBytes));
// Item 299's offset lies where a 300th element of the table would.
static_assert(records::kFieldOffset<&TBlockHeader::Items> + TPictureItem::kBytes * 299 ==
              records::kFieldOffset<&TBlockHeader::Item299SectorOffset>);

inline std::optional<uint16_t> TBlockHeader::itemOffsetIn(std::span<const uint8_t> header, size_t i) {
    if (i >= records::kMaxBlockItems) return std::nullopt;
    return records::ByteReader(header).field<&TPictureItem::SectorOffset>(records::kFieldOffset<&TBlockHeader::Items> +
                                                                         TPictureItem::kBytes * i);
}

struct TWidePictureItem {
    uint8_t SkipFlag;
    uint8_t Channel;       // 0-based
    int16_t SectorOffset;  // from the block's first sector
    int32_t TimeMs;

    static constexpr size_t kBytes = 8;

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TWidePictureItem::SkipFlag, 0);
        f(&TWidePictureItem::Channel, 1);
        f(&TWidePictureItem::SectorOffset, 2);
        f(&TWidePictureItem::TimeMs, 4);
    }
    static std::optional<TWidePictureItem> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TWidePictureItem>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TWidePictureItem) == TWidePictureItem::kBytes);
static_assert(records::fieldsTile<TWidePictureItem>(TWidePictureItem::kBytes));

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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TWideBlockHeader::Reserved0, 0);
        f(&TWideBlockHeader::NvrMarker, 1);
        f(&TWideBlockHeader::StartTime, 4);
        f(&TWideBlockHeader::EndTime, 12);
        f(&TWideBlockHeader::ItemCount, 20);
        f(&TWideBlockHeader::Reserved24, 24);
        f(&TWideBlockHeader::Items, 48);
    }
    static std::optional<TWideBlockHeader> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TWideBlockHeader>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TWideBlockHeader) == records::kBlockHeaderBytes);
static_assert(records::fieldsTile<TWideBlockHeader>(records::kBlockHeaderBytes));
