// The fields of a stream header that the walk reads, taken from the sector
// where it lies, at the offsets of TBlockHeader5802: a walk meets millions of
// headers, and most of a header's 512 bytes are nothing to it, so it parses
// only what it uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/records/BlockHeader5802.h"
#include "storage/records/Le.h"

namespace gorsel {

class HeaderFields {
public:
    // sector: 512 bytes, which must outlive the fields.
    explicit HeaderFields(const uint8_t* sector) : p_(sector) {}

    uint8_t hour() const { return p_[offsetof(TBlockHeader5802, Hour)]; }
    uint8_t minute() const { return p_[offsetof(TBlockHeader5802, Minute)]; }
    uint8_t second() const { return p_[offsetof(TBlockHeader5802, Second)]; }
    uint8_t year() const { return p_[offsetof(TBlockHeader5802, Year)]; }
    uint8_t month() const { return p_[offsetof(TBlockHeader5802, Month)]; }
    uint8_t day() const { return p_[offsetof(TBlockHeader5802, Day)]; }
    uint8_t alarmEvent() const { return p_[offsetof(TBlockHeader5802, AlarmEvent)]; }
    uint8_t alarmChannel() const { return p_[offsetof(TBlockHeader5802, AlarmChannel)]; }
    uint32_t positionNumber() const { return records::le32(p_ + offsetof(TBlockHeader5802, PositionNumber)); }
    uint32_t nextHeaderSector() const { return records::le32(p_ + offsetof(TBlockHeader5802, NextHeaderSector)); }
    uint32_t baseSector() const { return records::le32(p_ + offsetof(TBlockHeader5802, BaseSector)); }
    // Item k, 0 to 31.
    TStreamItem5802 item(size_t k) const {
        const uint8_t* at = p_ + offsetof(TBlockHeader5802, Items) + k * TStreamItem5802::kBytes;
        return *TStreamItem5802::read(std::span<const uint8_t>(at, TStreamItem5802::kBytes));
    }

private:
    const uint8_t* p_;
};

}  // namespace gorsel
