/*
 * Serves drive 0 from a map of sector number to 512 bytes. load fills the map from fuzz records;
 * read zero-fills the range asked for and copies in the mapped sectors it overlaps; write stores
 * whole sectors back into the same map. sectorRecordsOf turns an image into the records load
 * takes.
 */
#include "storage/fuzz/SectorMapDrive.h"

#include <algorithm>
#include <cstring>

#include "storage/records/Le.h"

namespace fuzz {

void SectorMapDrive::load(std::span<const uint8_t> records) {
    sectors_.clear();
    // A trailing piece shorter than a record is ignored. Sector numbers wrap modulo the drive
    // size, and a later record for the same sector replaces the earlier one.
    for (size_t at = 0; at + kRecordBytes <= records.size(); at += kRecordBytes) {
        const uint64_t sector = records::le32(records.data() + at) % kDriveSectors;
        sectors_[sector].assign(records.begin() + at + 4, records.begin() + at + kRecordBytes);
    }
}

int64_t SectorMapDrive::read(int drive, uint64_t byteOffset, void* destination, size_t n) {
    if (drive != 0) return -1;
    const uint64_t end = kDriveSectors * 512;
    if (byteOffset >= end) return 0;
    // A read running past the drive's end is cut short there, and the result is the number of
    // bytes delivered.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(n, end - byteOffset));
    auto* out = static_cast<uint8_t*>(destination);
    std::memset(out, 0, count);
    // Only the mapped sectors inside the range are copied.
    const uint64_t first = byteOffset / 512;
    // For byteOffset 700 and n 600, first is sector 1, which gives bytes 700 to 1023, and sector 2
    // gives 1024 to 1299. Sector 3 starts at 1536, past 1300, and ends the loop.
    for (auto it = sectors_.lower_bound(first); it != sectors_.end() && it->first * 512 < byteOffset + count; ++it) {
        const uint64_t sectorStart = it->first * 512;
        const uint64_t from = std::max(sectorStart, byteOffset);
        const uint64_t to = std::min(sectorStart + 512, byteOffset + count);
        std::memcpy(out + (from - byteOffset), it->second.data() + (from - sectorStart), to - from);
    }
    return static_cast<int64_t>(count);
}

int64_t SectorMapDrive::write(int drive, uint64_t byteOffset, const void* source, size_t n) {
    // Only whole, aligned sectors inside the drive are written; anything else returns -1 and
    // leaves the map as it was.
    if (drive != 0 || byteOffset % 512 != 0 || n % 512 != 0) return -1;
    if (byteOffset + n > kDriveSectors * 512) return -1;
    const auto* in = static_cast<const uint8_t*>(source);
    for (size_t done = 0; done < n; done += 512)
        sectors_[(byteOffset + done) / 512].assign(in + done, in + done + 512);
    return static_cast<int64_t>(n);
}

int64_t SectorMapDrive::sizeBytes(int drive) { return drive == 0 ? int64_t(kDriveSectors * 512) : -1; }

bool SectorMapDrive::geometry(int drive, platform::DriveGeometry& geometry) {
    if (drive != 0) return false;
    geometry = platform::fixedDiskGeometry(kDriveSectors * 512);
    return true;
}

std::vector<uint8_t> sectorRecordsOf(std::span<const uint8_t> image, size_t maxSectors) {
    std::vector<uint8_t> out;
    // Stops after maxSectors records and leaves out a trailing partial sector of the image.
    // All-zero sectors are skipped, since the drive reads unnamed sectors as zeros anyway.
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
