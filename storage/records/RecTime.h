// The recorders' two packed 8-byte times: TRecTime (full year) on default and
// wide disks, in block headers, picture records and recording files, and
// TRecTime2000 (year counted from 2000) in the entries of 5802 disks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/FieldList.h"
#include "storage/records/Le.h"

struct TRecTime {
    uint16_t Year;
    uint8_t Day;
    uint8_t Month;
    uint8_t Minute;
    uint8_t Hour;
    uint8_t Type;  // in entry rows the recording type minus one; elsewhere unused
    uint8_t Second;

    static constexpr size_t kBytes = 8;

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TRecTime::Year, 0);
        f(&TRecTime::Day, 2);
        f(&TRecTime::Month, 3);
        f(&TRecTime::Minute, 4);
        f(&TRecTime::Hour, 5);
        f(&TRecTime::Type, 6);
        f(&TRecTime::Second, 7);
    }
    // None when the bytes are fewer than a time.
    static std::optional<TRecTime> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TRecTime>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
    // The two little-endian halves by which the formatting methods take a time.
    uint32_t dateHalf() const { return Year | (uint32_t(Day) << 16) | (uint32_t(Month) << 24); }
    uint32_t timeHalf() const {
        return Minute | (uint32_t(Hour) << 8) | (uint32_t(Type) << 16) | (uint32_t(Second) << 24);
    }
    static TRecTime fromHalves(uint32_t date, uint32_t time) {
        uint8_t bytes[8];
        records::putLe32(bytes, date);
        records::putLe32(bytes + 4, time);
        return *read(bytes);
    }
};
static_assert(sizeof(TRecTime) == TRecTime::kBytes);
static_assert(records::fieldsTile<TRecTime>(TRecTime::kBytes));

struct TRecTime2000 {
    uint8_t Year;  // minus 2000
    uint8_t Month;
    uint8_t Day;
    uint8_t Unused3;
    uint8_t Hour;
    uint8_t Minute;
    uint8_t Second;
    uint8_t Unused7;

    static constexpr size_t kBytes = 8;

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TRecTime2000::Year, 0);
        f(&TRecTime2000::Month, 1);
        f(&TRecTime2000::Day, 2);
        f(&TRecTime2000::Unused3, 3);
        f(&TRecTime2000::Hour, 4);
        f(&TRecTime2000::Minute, 5);
        f(&TRecTime2000::Second, 6);
        f(&TRecTime2000::Unused7, 7);
    }
    static std::optional<TRecTime2000> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TRecTime2000>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
    uint32_t firstHalf() const {
        return Year | (uint32_t(Month) << 8) | (uint32_t(Day) << 16) | (uint32_t(Unused3) << 24);
    }
    uint32_t secondHalf() const {
        return Hour | (uint32_t(Minute) << 8) | (uint32_t(Second) << 16) | (uint32_t(Unused7) << 24);
    }
    static TRecTime2000 fromHalves(uint32_t first, uint32_t second) {
        uint8_t bytes[8];
        records::putLe32(bytes, first);
        records::putLe32(bytes + 4, second);
        return *read(bytes);
    }
};
static_assert(sizeof(TRecTime2000) == TRecTime2000::kBytes);
static_assert(records::fieldsTile<TRecTime2000>(TRecTime2000::kBytes));
