/*
 * Keeps drive 0 of a MemoryDrives as one 64 MB byte vector, allocated zeroed once, and gives each
 * input its sectors by copying them in. Before that, it zeroes only the sectors the previous input
 * set and the ranges its recorded writes covered, so each load costs about the size of the inputs
 * rather than the whole drive.
 */
#include "storage/fuzz/SectorRecords.h"

#include <algorithm>
#include <cstring>

#include "storage/records/Le.h"

namespace fuzz {
namespace {

constexpr size_t kDriveBytes = kDriveSectors * 512;

}  // namespace

FuzzDisk::FuzzDisk() { drives_.drive(0).assign(kDriveBytes, 0); }

void FuzzDisk::zeroWhatTheLastInputTouched() {
    std::vector<uint8_t>& bytes = drives_.drive(0);
    for (uint64_t sector : setSectors_) std::memset(bytes.data() + sector * 512, 0, 512);
    for (const MemoryDrives::Transfer& t : drives_.transfers()) {
        // Write ranges are clipped to the drive's end; reads change nothing and are passed over.
        if (!t.write || t.byteOffset >= bytes.size()) continue;
        std::memset(bytes.data() + t.byteOffset, 0, std::min<uint64_t>(t.bytes, bytes.size() - t.byteOffset));
    }
    setSectors_.clear();
    drives_.clearTransfers();
}

void FuzzDisk::load(std::span<const uint8_t> records) {
    zeroWhatTheLastInputTouched();
    std::vector<uint8_t>& bytes = drives_.drive(0);
    for (size_t at = 0; at + kRecordBytes <= records.size(); at += kRecordBytes) {
        // Sectors wrap modulo the drive size, and a later record for the same sector overwrites
        // the earlier one. Every number is remembered for the next load's zeroing, duplicates
        // included.
        const uint64_t sector = records::le32(records.data() + at) % kDriveSectors;
        std::memcpy(bytes.data() + sector * 512, records.data() + at + 4, 512);
        setSectors_.push_back(sector);
    }
}

std::vector<uint8_t> sectorRecordsOf(std::span<const uint8_t> image, size_t maxSectors) {
    std::vector<uint8_t> out;
    for (size_t sector = 0; sector * 512 + 512 <= image.size() && out.size() / kRecordBytes < maxSectors; ++sector) {
        const uint8_t* bytes = image.data() + sector * 512;
        if (std::all_of(bytes, bytes + 512, [](uint8_t b) { return b == 0; })) continue;
        uint8_t number[4];
        records::putLe32(number, static_cast<uint32_t>(sector));
        out.insert(out.end(), number, number + 4);
        out.insert(out.end(), bytes, bytes + 512);
    }
    return out;
}

}  // namespace fuzz
