// The entry index of recorder disks: the index header of an area, the rows of
// its entry ring (default and wide disks), and the rows and alarm records that
// the 5802 library delivers. Bytes that nothing interprets are carried in
// reserved arrays, so a read followed by a write gives back every byte.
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

// The ring of an area: slots 0..3000 right after the index header; 128-byte
// rows fill 751 sectors, 256-byte rows 1501. In the slot-table form the mirror
// copy of the ring starts 1025 sectors after the index header.
inline constexpr uint32_t kEntryRingSlots = 3001;
inline constexpr uint32_t kEntryRingSectors = 751;
inline constexpr uint32_t kWideEntryRingSectors = 1501;
inline constexpr uint32_t kSlotTableMirrorOffset = 1025;
// Head and tail both set to this value: the area keeps its rows in slot-table form.
inline constexpr uint32_t kSlotTableMark = 0xFFFFFFFF;
inline constexpr char kSlotTag[4] = {'E', 'N', 'T', 'R'};

}  // namespace records

// One sector per area; only head and tail are interpreted.
struct TIndexHeader {
    uint8_t Reserved0[4];
    uint32_t RingHead;  // the slot that the next entry will use
    uint32_t RingTail;  // the slot of the oldest entry
    uint8_t Reserved12[500];

    static constexpr size_t kBytes = 512;

    static std::optional<TIndexHeader> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        TIndexHeader h;
        r.copy(0, h.Reserved0);
        h.RingHead = *r.u32le(4);
        h.RingTail = *r.u32le(8);
        r.copy(12, h.Reserved12);
        return h;
    }
    void write(uint8_t* p) const {
        std::memcpy(p, Reserved0, sizeof Reserved0);
        records::putLe32(p + 4, RingHead);
        records::putLe32(p + 8, RingTail);
        std::memcpy(p + 12, Reserved12, sizeof Reserved12);
    }
};
static_assert(sizeof(TIndexHeader) == TIndexHeader::kBytes);
static_assert(offsetof(TIndexHeader, RingHead) == 4);
static_assert(offsetof(TIndexHeader, RingTail) == 8);

// A row of the default format's ring; the start time's type byte holds the
// recording type minus one. SlotSequence and SlotTag matter in the slot-table
// form only; EntrySize is filled by the scan in memory.
struct TEntryRow {
    TRecTime StartTime;
    TRecTime EndTime;
    uint32_t FirstSector;
    uint32_t LastSector;  // the last sector the recording occupies; below FirstSector once it wrapped
    uint8_t Reserved24[4];
    uint32_t SlotSequence;
    char SlotTag[4];
    uint32_t EntrySize;
    uint8_t Reserved40[88];

    static constexpr size_t kBytes = 128;

    static std::optional<TEntryRow> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        TEntryRow row;
        row.StartTime = *TRecTime::read(bytes);
        row.EndTime = *TRecTime::read(bytes.subspan(8));
        row.FirstSector = *r.u32le(16);
        row.LastSector = *r.u32le(20);
        r.copy(24, row.Reserved24);
        row.SlotSequence = *r.u32le(28);
        r.copy(32, row.SlotTag);
        row.EntrySize = *r.u32le(36);
        r.copy(40, row.Reserved40);
        return row;
    }
    void write(uint8_t* p) const {
        StartTime.write(p);
        EndTime.write(p + 8);
        records::putLe32(p + 16, FirstSector);
        records::putLe32(p + 20, LastSector);
        std::memcpy(p + 24, Reserved24, sizeof Reserved24);
        records::putLe32(p + 28, SlotSequence);
        std::memcpy(p + 32, SlotTag, sizeof SlotTag);
        records::putLe32(p + 36, EntrySize);
        std::memcpy(p + 40, Reserved40, sizeof Reserved40);
    }
};
static_assert(sizeof(TEntryRow) == TEntryRow::kBytes);
static_assert(offsetof(TEntryRow, FirstSector) == 16);
static_assert(offsetof(TEntryRow, LastSector) == 20);
static_assert(offsetof(TEntryRow, SlotSequence) == 28);
static_assert(offsetof(TEntryRow, SlotTag) == 32);
static_assert(offsetof(TEntryRow, EntrySize) == 36);

// A row of the wide format's ring: eight channels, each with a name padded
// with blanks and the sector offset of its first picture from FirstSector.
struct TEntryRowWide {
    TRecTime StartTime;
    TRecTime EndTime;
    uint32_t FirstSector;
    uint32_t LastSector;
    uint8_t ChannelMask;  // bit i set when channel i + 1 is recorded
    uint8_t Reserved25[7];
    uint16_t ManualFlag;  // type flags: non-zero means the entry is of that type
    uint16_t TimerFlag;
    uint16_t AlarmFlag;
    uint8_t Reserved38[38];
    char ChannelNames[8][8];
    uint32_t ChannelFirstPicture[8];
    uint32_t EntrySize;
    uint8_t Reserved176[80];

    static constexpr size_t kBytes = 256;

    static std::optional<TEntryRowWide> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        TEntryRowWide row;
        row.StartTime = *TRecTime::read(bytes);
        row.EndTime = *TRecTime::read(bytes.subspan(8));
        row.FirstSector = *r.u32le(16);
        row.LastSector = *r.u32le(20);
        row.ChannelMask = *r.u8(24);
        r.copy(25, row.Reserved25);
        row.ManualFlag = *r.u16le(32);
        row.TimerFlag = *r.u16le(34);
        row.AlarmFlag = *r.u16le(36);
        r.copy(38, row.Reserved38);
        r.copy(76, row.ChannelNames);
        for (int n = 0; n < 8; ++n) row.ChannelFirstPicture[n] = *r.u32le(140 + 4 * n);
        row.EntrySize = *r.u32le(172);
        r.copy(176, row.Reserved176);
        return row;
    }
    void write(uint8_t* p) const {
        StartTime.write(p);
        EndTime.write(p + 8);
        records::putLe32(p + 16, FirstSector);
        records::putLe32(p + 20, LastSector);
        p[24] = ChannelMask;
        std::memcpy(p + 25, Reserved25, sizeof Reserved25);
        records::putLe16(p + 32, ManualFlag);
        records::putLe16(p + 34, TimerFlag);
        records::putLe16(p + 36, AlarmFlag);
        std::memcpy(p + 38, Reserved38, sizeof Reserved38);
        std::memcpy(p + 76, ChannelNames, sizeof ChannelNames);
        for (int n = 0; n < 8; ++n) records::putLe32(p + 140 + 4 * n, ChannelFirstPicture[n]);
        records::putLe32(p + 172, EntrySize);
        std::memcpy(p + 176, Reserved176, sizeof Reserved176);
    }
};
static_assert(sizeof(TEntryRowWide) == TEntryRowWide::kBytes);
static_assert(offsetof(TEntryRowWide, ChannelMask) == 24);
static_assert(offsetof(TEntryRowWide, ManualFlag) == 32);
static_assert(offsetof(TEntryRowWide, TimerFlag) == 34);
static_assert(offsetof(TEntryRowWide, AlarmFlag) == 36);
static_assert(offsetof(TEntryRowWide, ChannelNames) == 76);
static_assert(offsetof(TEntryRowWide, ChannelFirstPicture) == 140);
static_assert(offsetof(TEntryRowWide, EntrySize) == 172);

// A recording of a 5802 disk as the 5802 library delivers it. Positions are
// the running numbers of the stream headers; TypeFlag 0 files the row under
// "Alarm / Motion".
struct TEntryRow5802 {
    uint32_t LastSector;
    uint32_t FirstSector;  // the recording's first stream header
    uint32_t LastPosition;
    uint32_t FirstPosition;
    uint32_t PositionCount;
    uint8_t Reserved20[8];
    TRecTime2000 EndTime;
    TRecTime2000 StartTime;
    uint8_t Reserved44[6];
    int16_t FirstPictureOffset;  // sectors from FirstSector to the first picture
    uint8_t Reserved52[120];
    uint32_t DurationMs;
    uint32_t TypeFlag;
    uint16_t ChannelMask;  // bit n - 1 set for channel n
    uint8_t Reserved182[2];

    static constexpr size_t kBytes = 184;

    static std::optional<TEntryRow5802> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        TEntryRow5802 row;
        row.LastSector = *r.u32le(0);
        row.FirstSector = *r.u32le(4);
        row.LastPosition = *r.u32le(8);
        row.FirstPosition = *r.u32le(12);
        row.PositionCount = *r.u32le(16);
        r.copy(20, row.Reserved20);
        row.EndTime = *TRecTime2000::read(bytes.subspan(28));
        row.StartTime = *TRecTime2000::read(bytes.subspan(36));
        r.copy(44, row.Reserved44);
        row.FirstPictureOffset = *r.s16le(50);
        r.copy(52, row.Reserved52);
        row.DurationMs = *r.u32le(172);
        row.TypeFlag = *r.u32le(176);
        row.ChannelMask = *r.u16le(180);
        r.copy(182, row.Reserved182);
        return row;
    }
    void write(uint8_t* p) const {
        records::putLe32(p, LastSector);
        records::putLe32(p + 4, FirstSector);
        records::putLe32(p + 8, LastPosition);
        records::putLe32(p + 12, FirstPosition);
        records::putLe32(p + 16, PositionCount);
        std::memcpy(p + 20, Reserved20, sizeof Reserved20);
        EndTime.write(p + 28);
        StartTime.write(p + 36);
        std::memcpy(p + 44, Reserved44, sizeof Reserved44);
        records::putLe16(p + 50, static_cast<uint16_t>(FirstPictureOffset));
        std::memcpy(p + 52, Reserved52, sizeof Reserved52);
        records::putLe32(p + 172, DurationMs);
        records::putLe32(p + 176, TypeFlag);
        records::putLe16(p + 180, ChannelMask);
        std::memcpy(p + 182, Reserved182, sizeof Reserved182);
    }
};
static_assert(sizeof(TEntryRow5802) == TEntryRow5802::kBytes);
static_assert(offsetof(TEntryRow5802, PositionCount) == 16);
static_assert(offsetof(TEntryRow5802, EndTime) == 28);
static_assert(offsetof(TEntryRow5802, StartTime) == 36);
static_assert(offsetof(TEntryRow5802, FirstPictureOffset) == 50);
static_assert(offsetof(TEntryRow5802, DurationMs) == 172);
static_assert(offsetof(TEntryRow5802, TypeFlag) == 176);
static_assert(offsetof(TEntryRow5802, ChannelMask) == 180);

// An alarm of a 5802 disk. Its first 20 bytes have the meaning of the first
// 20 bytes of an entry row; Event is 1 "Sensor", 2 "V-Loss", 3 "Motion".
struct TAlarmRecord5802 {
    uint32_t LastSector;
    uint32_t FirstSector;
    uint32_t LastPosition;
    uint32_t FirstPosition;
    uint32_t PositionCount;
    TRecTime2000 EndTime;
    TRecTime2000 AlarmTime;
    uint16_t ChannelMask;
    uint8_t Channel;
    uint8_t Event;

    static constexpr size_t kBytes = 40;

    static std::optional<TAlarmRecord5802> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, kBytes)) return std::nullopt;
        TAlarmRecord5802 record;
        record.LastSector = *r.u32le(0);
        record.FirstSector = *r.u32le(4);
        record.LastPosition = *r.u32le(8);
        record.FirstPosition = *r.u32le(12);
        record.PositionCount = *r.u32le(16);
        record.EndTime = *TRecTime2000::read(bytes.subspan(20));
        record.AlarmTime = *TRecTime2000::read(bytes.subspan(28));
        record.ChannelMask = *r.u16le(36);
        record.Channel = *r.u8(38);
        record.Event = *r.u8(39);
        return record;
    }
    void write(uint8_t* p) const {
        records::putLe32(p, LastSector);
        records::putLe32(p + 4, FirstSector);
        records::putLe32(p + 8, LastPosition);
        records::putLe32(p + 12, FirstPosition);
        records::putLe32(p + 16, PositionCount);
        EndTime.write(p + 20);
        AlarmTime.write(p + 28);
        records::putLe16(p + 36, ChannelMask);
        p[38] = Channel;
        p[39] = Event;
    }
};
static_assert(sizeof(TAlarmRecord5802) == TAlarmRecord5802::kBytes);
static_assert(offsetof(TAlarmRecord5802, EndTime) == 20);
static_assert(offsetof(TAlarmRecord5802, AlarmTime) == 28);
static_assert(offsetof(TAlarmRecord5802, ChannelMask) == 36);
static_assert(offsetof(TAlarmRecord5802, Event) == 39);
