// The fields of a stream header that the walk reads, taken from the sector
// where it lies, each at the place TBlockHeader5802's field list gives it: a
// walk meets millions of headers, and most of a header's 512 bytes are
// nothing to it, so it parses only what it uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "storage/records/BlockHeader5802.h"
#include "storage/records/ByteReader.h"

namespace gorsel {

class HeaderFields {
public:
    // sector: 512 bytes, which must outlive the fields.
    explicit HeaderFields(const uint8_t* sector) : p_(sector) {}

    uint8_t hour() const { return get<&TBlockHeader5802::Hour>(); }
    uint8_t minute() const { return get<&TBlockHeader5802::Minute>(); }
    uint8_t second() const { return get<&TBlockHeader5802::Second>(); }
    uint8_t year() const { return get<&TBlockHeader5802::Year>(); }
    uint8_t month() const { return get<&TBlockHeader5802::Month>(); }
    uint8_t day() const { return get<&TBlockHeader5802::Day>(); }
    uint8_t alarmEvent() const { return get<&TBlockHeader5802::AlarmEvent>(); }
    uint8_t alarmChannel() const { return get<&TBlockHeader5802::AlarmChannel>(); }
    uint32_t positionNumber() const { return get<&TBlockHeader5802::PositionNumber>(); }
    uint32_t nextHeaderSector() const { return get<&TBlockHeader5802::NextHeaderSector>(); }
    uint32_t baseSector() const { return get<&TBlockHeader5802::BaseSector>(); }
    // Item k, 0 to 31.
    TStreamItem5802 item(size_t k) const { return *sector().element<&TBlockHeader5802::Items>(k); }

private:
    records::ByteReader sector() const {
        return records::ByteReader(std::span<const uint8_t>(p_, records::kStreamHeaderBytes));
    }
    template <auto Member>
    typename records::MemberOf<Member>::Type get() const {
        return *sector().field<Member>();
    }

    const uint8_t* p_;
};

}  // namespace gorsel
