// The drive a storage fuzz input describes: a set-up block followed by
// records of a sector number and that sector's 512 bytes; every other sector
// of the drive reads as zeros. The drive is an in-memory one (MemoryDrives).
// Also turns a disk image into such records, for the seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "storage/MemoryDrives.h"

namespace fuzz {

inline constexpr size_t kSetupBytes = 32;
inline constexpr size_t kRecordBytes = 4 + 512;
// The drive is this large, so that every walk over it stays short.
inline constexpr uint64_t kDriveSectors = 1u << 17;

// Drive 0 of its in-memory drives holds the sectors of one input at a time.
class FuzzDisk {
public:
    FuzzDisk();

    // Gives drive 0 the sectors the records name. What the input before set
    // or wrote is zeroed first, so that no input sees another's sectors.
    void load(std::span<const uint8_t> records);

    MemoryDrives& drives() { return drives_; }

private:
    void zeroWhatTheLastInputTouched();

    MemoryDrives drives_;
    std::vector<uint64_t> setSectors_;
};

// The records of an image's non-zero sectors, at most maxSectors of them.
std::vector<uint8_t> sectorRecordsOf(std::span<const uint8_t> image, size_t maxSectors);

}  // namespace fuzz
