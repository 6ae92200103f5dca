// The 512-byte stream header of 5802-family disks. The recorder writes one at
// the start of a sector between the pictures of a recording; a sector holds a
// header exactly when its marker field carries kStreamHeaderMarker. Item 0 is
// the audio part, items 1..31 the pictures (the picture list ends at the first
// item that is no picture). The alarm fields are our own use of bytes the
// viewer never reads: the 5802 library files alarms from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/FieldList.h"
#include "storage/records/Le.h"

namespace records {

// The first bytes of sector 0 of every 5802-family disk.
inline constexpr uint8_t kDiskSignature5802[4] = {0x03, 0x12, 0x11, 0x11};
inline constexpr uint32_t kStreamHeaderBytes = 512;
inline constexpr uint32_t kStreamHeaderMarker = 0x22222314;
inline constexpr uint32_t kStreamHeaderMarkerOffset = 144;
inline constexpr size_t kStreamItems = 32;
inline constexpr uint8_t kStreamAudioItem = 1;
inline constexpr uint8_t kStreamPictureItem = 2;
// A header's audio part and its pictures fill far less than this many
// sectors (4 MB), so the next header of a recording lies within it: where the
// chain cannot be followed, the next header is looked for this far along the disk.
inline constexpr uint32_t kNextStreamHeaderReach = 8192;

// True when the 512 bytes at p are a stream header.
inline bool isStreamHeader(const uint8_t* p) { return le32(p + kStreamHeaderMarkerOffset) == kStreamHeaderMarker; }

}  // namespace records

struct TStreamItem5802 {
    uint8_t Kind;     // 1 the audio part, 2 a picture
    uint8_t Channel;  // low nibble: channel number - 1; in the audio item the high nibble is the audio channel count
    int16_t SectorOffset;  // from BaseSector

    static constexpr size_t kBytes = 4;

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TStreamItem5802::Kind, 0);
        f(&TStreamItem5802::Channel, 1);
        f(&TStreamItem5802::SectorOffset, 2);
    }
    static std::optional<TStreamItem5802> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TStreamItem5802>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TStreamItem5802) == TStreamItem5802::kBytes);
static_assert(records::fieldsTile<TStreamItem5802>(TStreamItem5802::kBytes));

struct TBlockHeader5802 {
    TStreamItem5802 Items[32];
    uint8_t Hour, Minute, Second, TimeSpare;   // time of day first ...
    uint8_t Year, Month, Day, DateSpare;       // ... then the date, year counted from 2000
    uint8_t AlarmEvent;    // 0 none, 1 "Sensor", 2 "V-Loss", 3 "Motion"
    uint8_t AlarmChannel;  // 1..16 while AlarmEvent is set
    uint8_t Reserved138[6];
    uint32_t Marker;
    uint8_t Reserved148[4];
    uint32_t PositionNumber;
    uint8_t Reserved156[12];
    uint32_t NextHeaderSector;
    uint8_t Reserved172[12];
    uint32_t BaseSector;
    uint8_t Reserved188[324];

    // The two halves in the packing of PackedToDateTime.
    uint32_t dateHalf() const {
        return Year | (uint32_t(Month) << 8) | (uint32_t(Day) << 16) | (uint32_t(DateSpare) << 24);
    }
    uint32_t timeHalf() const {
        return Hour | (uint32_t(Minute) << 8) | (uint32_t(Second) << 16) | (uint32_t(TimeSpare) << 24);
    }

    // The sector of item k (0 to 31): its offset from the base sector. None
    // when the sum leaves the 32-bit sector addresses: the item then names no
    // sector of any drive, and never one at the disk's start.
    std::optional<uint32_t> itemSector(size_t k) const {
        const int64_t sector = int64_t(BaseSector) + Items[k].SectorOffset;
        if (sector < 0 || sector > int64_t(UINT32_MAX)) return std::nullopt;
        return static_cast<uint32_t>(sector);
    }

    // One past the last picture item: the pictures are the items after the
    // audio item while they are pictures.
    size_t pictureItemsEnd() const {
        size_t k = 1;
        while (k < records::kStreamItems && Items[k].Kind == records::kStreamPictureItem) ++k;
        return k;
    }
    // The first picture item (1 to 31) of the camera (1 to 16, the item's
    // channel's low four bits plus one); none when the header lists no
    // picture of it.
    std::optional<size_t> cameraPictureItem(int camera) const {
        for (size_t k = 1; k < records::kStreamItems; ++k) {
            if (Items[k].Kind == records::kStreamPictureItem && (Items[k].Channel & 0x0F) + 1 == camera) return k;
        }
        return std::nullopt;
    }

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TBlockHeader5802::Items, 0);
        f(&TBlockHeader5802::Hour, 128);
        f(&TBlockHeader5802::Minute, 129);
        f(&TBlockHeader5802::Second, 130);
        f(&TBlockHeader5802::TimeSpare, 131);
        f(&TBlockHeader5802::Year, 132);
        f(&TBlockHeader5802::Month, 133);
        f(&TBlockHeader5802::Day, 134);
        f(&TBlockHeader5802::DateSpare, 135);
        f(&TBlockHeader5802::AlarmEvent, 136);
        f(&TBlockHeader5802::AlarmChannel, 137);
        f(&TBlockHeader5802::Reserved138, 138);
        f(&TBlockHeader5802::Marker, records::kStreamHeaderMarkerOffset);
        f(&TBlockHeader5802::Reserved148, 148);
        f(&TBlockHeader5802::PositionNumber, 152);
        f(&TBlockHeader5802::Reserved156, 156);
        f(&TBlockHeader5802::NextHeaderSector, 168);
        f(&TBlockHeader5802::Reserved172, 172);
        f(&TBlockHeader5802::BaseSector, 184);
        f(&TBlockHeader5802::Reserved188, 188);
    }
    static std::optional<TBlockHeader5802> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TBlockHeader5802>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TBlockHeader5802) == records::kStreamHeaderBytes);
static_assert(records::fieldsTile<TBlockHeader5802>(records::kStreamHeaderBytes));
