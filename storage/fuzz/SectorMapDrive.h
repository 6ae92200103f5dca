// A drive made of the sectors a fuzz input names: the input is a set-up block
// followed by records of a sector number and that sector's 512 bytes; every
// other sector reads as zeros. Writes land in the same map, so a repair
// sees its own write. Also turns a disk image into such an input, for the
// corpus.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "storage/DriveAccess.h"

namespace fuzz {

inline constexpr size_t kSetupBytes = 32;
inline constexpr size_t kRecordBytes = 4 + 512;
// The drive is this large, so that every walk over it stays short.
inline constexpr uint64_t kDriveSectors = 1u << 17;

class SectorMapDrive final : public DriveAccess {
public:
    SectorMapDrive() = default;
    explicit SectorMapDrive(std::span<const uint8_t> records) { load(records); }
    // Replaces every sector by those the records name.
    void load(std::span<const uint8_t> records);

    int64_t read(int drive, uint64_t byteOffset, void* destination, size_t n) override;
    int64_t write(int drive, uint64_t byteOffset, const void* source, size_t n) override;
    int64_t sizeBytes(int drive) override;
    bool geometry(int drive, platform::DriveGeometry& geometry) override;

private:
    std::map<uint64_t, std::vector<uint8_t>> sectors_;
};

// The records of an image's non-zero sectors, at most maxSectors of them.
std::vector<uint8_t> sectorRecordsOf(std::span<const uint8_t> image, size_t maxSectors);

}  // namespace fuzz
