// The entry index of recorder disks: the index header of an area, the rows of
// its entry ring (default and wide disks), and the rows and alarm records that
// the 5802 library delivers. Bytes that nothing interprets are carried in
// reserved arrays, so a read followed by a write gives back every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/FieldList.h"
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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TIndexHeader::Reserved0, 0);
        f(&TIndexHeader::RingHead, 4);
        f(&TIndexHeader::RingTail, 8);
        f(&TIndexHeader::Reserved12, 12);
    }
    static std::optional<TIndexHeader> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TIndexHeader>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TIndexHeader) == TIndexHeader::kBytes);
static_assert(records::fieldsTile<TIndexHeader>(TIndexHeader::kBytes));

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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TEntryRow::StartTime, 0);
        f(&TEntryRow::EndTime, 8);
        f(&TEntryRow::FirstSector, 16);
        f(&TEntryRow::LastSector, 20);
        f(&TEntryRow::Reserved24, 24);
        f(&TEntryRow::SlotSequence, 28);
        f(&TEntryRow::SlotTag, 32);
        f(&TEntryRow::EntrySize, 36);
        f(&TEntryRow::Reserved40, 40);
    }
    static std::optional<TEntryRow> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TEntryRow>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TEntryRow) == TEntryRow::kBytes);
static_assert(records::fieldsTile<TEntryRow>(TEntryRow::kBytes));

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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TEntryRowWide::StartTime, 0);
        f(&TEntryRowWide::EndTime, 8);
        f(&TEntryRowWide::FirstSector, 16);
        f(&TEntryRowWide::LastSector, 20);
        f(&TEntryRowWide::ChannelMask, 24);
        f(&TEntryRowWide::Reserved25, 25);
        f(&TEntryRowWide::ManualFlag, 32);
        f(&TEntryRowWide::TimerFlag, 34);
        f(&TEntryRowWide::AlarmFlag, 36);
        f(&TEntryRowWide::Reserved38, 38);
        f(&TEntryRowWide::ChannelNames, 76);
        f(&TEntryRowWide::ChannelFirstPicture, 140);
        f(&TEntryRowWide::EntrySize, 172);
        f(&TEntryRowWide::Reserved176, 176);
    }
    static std::optional<TEntryRowWide> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TEntryRowWide>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TEntryRowWide) == TEntryRowWide::kBytes);
static_assert(records::fieldsTile<TEntryRowWide>(TEntryRowWide::kBytes));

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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TEntryRow5802::LastSector, 0);
        f(&TEntryRow5802::FirstSector, 4);
        f(&TEntryRow5802::LastPosition, 8);
        f(&TEntryRow5802::FirstPosition, 12);
        f(&TEntryRow5802::PositionCount, 16);
        f(&TEntryRow5802::Reserved20, 20);
        f(&TEntryRow5802::EndTime, 28);
        f(&TEntryRow5802::StartTime, 36);
        f(&TEntryRow5802::Reserved44, 44);
        f(&TEntryRow5802::FirstPictureOffset, 50);
        f(&TEntryRow5802::Reserved52, 52);
        f(&TEntryRow5802::DurationMs, 172);
        f(&TEntryRow5802::TypeFlag, 176);
        f(&TEntryRow5802::ChannelMask, 180);
        f(&TEntryRow5802::Reserved182, 182);
    }
    static std::optional<TEntryRow5802> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TEntryRow5802>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TEntryRow5802) == TEntryRow5802::kBytes);
static_assert(records::fieldsTile<TEntryRow5802>(TEntryRow5802::kBytes));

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

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TAlarmRecord5802::LastSector, 0);
        f(&TAlarmRecord5802::FirstSector, 4);
        f(&TAlarmRecord5802::LastPosition, 8);
        f(&TAlarmRecord5802::FirstPosition, 12);
        f(&TAlarmRecord5802::PositionCount, 16);
        f(&TAlarmRecord5802::EndTime, 20);
        f(&TAlarmRecord5802::AlarmTime, 28);
        f(&TAlarmRecord5802::ChannelMask, 36);
        f(&TAlarmRecord5802::Channel, 38);
        f(&TAlarmRecord5802::Event, 39);
    }
    static std::optional<TAlarmRecord5802> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TAlarmRecord5802>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TAlarmRecord5802) == TAlarmRecord5802::kBytes);
static_assert(records::fieldsTile<TAlarmRecord5802>(TAlarmRecord5802::kBytes));
