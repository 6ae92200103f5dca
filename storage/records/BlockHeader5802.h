// The 512-byte stream header of 5802-family disks. The recorder writes one at
// the start of a sector between the pictures of a recording; a sector holds a
// header exactly when its marker field carries kStreamHeaderMarker. Item 0 is
// the audio part, items 1..31 the pictures (the picture list ends at the first
// item that is no picture). The alarm fields are our own use of bytes the
// viewer never reads: the 5802 library files alarms from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/Le.h"

namespace records {

inline constexpr uint32_t kStreamHeaderBytes = 512;
inline constexpr uint32_t kStreamHeaderMarker = 0x22222314;
inline constexpr uint32_t kStreamHeaderMarkerOffset = 144;
inline constexpr size_t kStreamItems = 32;
inline constexpr uint8_t kStreamAudioItem = 1;
inline constexpr uint8_t kStreamPictureItem = 2;

// True when the 512 bytes at p are a stream header.
inline bool isStreamHeader(const uint8_t* p) { return le32(p + kStreamHeaderMarkerOffset) == kStreamHeaderMarker; }

}  // namespace records

struct TStreamItem5802 {
    uint8_t Kind;     // 1 the audio part, 2 a picture
    uint8_t Channel;  // low nibble: channel number - 1; in the audio item the high nibble is the audio channel count
    int16_t SectorOffset;  // from BaseSector

    static constexpr size_t kBytes = 4;

    static std::optional<TStreamItem5802> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        return TStreamItem5802{*r.u8(0), *r.u8(1), *r.s16le(2)};
    }
    void write(uint8_t* p) const {
        p[0] = Kind;
        p[1] = Channel;
        records::putLe16(p + 2, static_cast<uint16_t>(SectorOffset));
    }
};
static_assert(sizeof(TStreamItem5802) == TStreamItem5802::kBytes);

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

    static std::optional<TBlockHeader5802> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, records::kStreamHeaderBytes)) return std::nullopt;
        TBlockHeader5802 h;
        for (size_t k = 0; k < 32; ++k) h.Items[k] = *TStreamItem5802::read(bytes.subspan(4 * k));
        h.Hour = *r.u8(128); h.Minute = *r.u8(129); h.Second = *r.u8(130); h.TimeSpare = *r.u8(131);
        h.Year = *r.u8(132); h.Month = *r.u8(133); h.Day = *r.u8(134); h.DateSpare = *r.u8(135);
        h.AlarmEvent = *r.u8(136);
        h.AlarmChannel = *r.u8(137);
        r.copy(138, h.Reserved138);
        h.Marker = *r.u32le(144);
        r.copy(148, h.Reserved148);
        h.PositionNumber = *r.u32le(152);
        r.copy(156, h.Reserved156);
        h.NextHeaderSector = *r.u32le(168);
        r.copy(172, h.Reserved172);
        h.BaseSector = *r.u32le(184);
        r.copy(188, h.Reserved188);
        return h;
    }
    void write(uint8_t* p) const {
        for (size_t k = 0; k < 32; ++k) Items[k].write(p + 4 * k);
        p[128] = Hour; p[129] = Minute; p[130] = Second; p[131] = TimeSpare;
        p[132] = Year; p[133] = Month; p[134] = Day; p[135] = DateSpare;
        p[136] = AlarmEvent;
        p[137] = AlarmChannel;
        std::memcpy(p + 138, Reserved138, sizeof Reserved138);
        records::putLe32(p + 144, Marker);
        std::memcpy(p + 148, Reserved148, sizeof Reserved148);
        records::putLe32(p + 152, PositionNumber);
        std::memcpy(p + 156, Reserved156, sizeof Reserved156);
        records::putLe32(p + 168, NextHeaderSector);
        std::memcpy(p + 172, Reserved172, sizeof Reserved172);
        records::putLe32(p + 184, BaseSector);
        std::memcpy(p + 188, Reserved188, sizeof Reserved188);
    }
};
static_assert(sizeof(TBlockHeader5802) == records::kStreamHeaderBytes);
static_assert(offsetof(TBlockHeader5802, Hour) == 128);
static_assert(offsetof(TBlockHeader5802, Year) == 132);
static_assert(offsetof(TBlockHeader5802, AlarmEvent) == 136);
static_assert(offsetof(TBlockHeader5802, Marker) == 144);
static_assert(offsetof(TBlockHeader5802, PositionNumber) == 152);
static_assert(offsetof(TBlockHeader5802, NextHeaderSector) == 168);
static_assert(offsetof(TBlockHeader5802, BaseSector) == 184);
