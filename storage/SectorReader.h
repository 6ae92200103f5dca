// The narrow seam for helpers that only read whole sectors of one drive: they
// take this instead of the whole disk access object, so that tests and the
// fuzzer can put any sectors under them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class SectorReader {
public:
    static constexpr uint32_t kSectorBytes = 512;

    virtual ~SectorReader() = default;
    // Reads bytes.size() bytes (whole sectors) from sector lba on. Returns how
    // many of them came from the drive; the bytes past those are zero.
    virtual size_t read(uint32_t lba, std::span<uint8_t> bytes) = 0;
    // The drive's size in sectors; UINT64_MAX when it cannot be told.
    virtual uint64_t sectorCount() = 0;
};
