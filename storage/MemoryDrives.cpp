/*
 * An in-memory drive device. Each drive, file or size call made through it is logged before
 * anything else, so a failed call shows in the log too. A missing drive gives -1. Reads stop at
 * the read limit or the drive's end. Writes must fit inside the drive. Sizes set with reportSize
 * replace the vector's size in sizeBytes and geometry. Files are read from the file system through
 * the base class.
 */
#include "storage/MemoryDrives.h"

#include <algorithm>
#include <cstring>

// A read at or past the end gives 0, not -1. A 1000-byte drive read at 900 for 512 bytes gives
// 100.
int64_t MemoryDrives::read(int number, uint64_t byteOffset, void* destination, size_t n) {
    transfers_.push_back({number, byteOffset, n, false, {}});
    auto it = drives_.find(number);
    if (it == drives_.end()) return -1;
    const std::vector<uint8_t>& bytes = it->second;
    if (byteOffset >= bytes.size()) return 0;
    const size_t count = std::min({n, readLimit_, static_cast<size_t>(bytes.size() - byteOffset)});
    std::memcpy(destination, bytes.data() + byteOffset, count);
    return static_cast<int64_t>(count);
}

int64_t MemoryDrives::write(int number, uint64_t byteOffset, const void* source, size_t n) {
    transfers_.push_back({number, byteOffset, n, true, {}});
    auto it = drives_.find(number);
    if (it == drives_.end()) return -1;
    std::vector<uint8_t>& bytes = it->second;
    // The test avoids adding byteOffset and n. A write is either whole or refused, never partial.
    if (byteOffset > bytes.size() || n > bytes.size() - byteOffset) return -1;
    std::memcpy(bytes.data() + byteOffset, source, n);
    return static_cast<int64_t>(n);
}

int64_t MemoryDrives::sizeBytes(int number) {
    // A reported size is returned even for a drive that has no vector, whose reads still fail.
    if (auto size = reportedSizes_.find(number); size != reportedSizes_.end()) return static_cast<int64_t>(size->second);
    auto it = drives_.find(number);
    return it == drives_.end() ? -1 : static_cast<int64_t>(it->second.size());
}

bool MemoryDrives::geometry(int number, platform::DriveGeometry& geometry) {
    const int64_t bytes = sizeBytes(number);
    if (bytes < 0) {
        // A failure leaves the caller's geometry zeroed, not stale.
        geometry = {};
        return false;
    }
    geometry = platform::fixedDiskGeometry(static_cast<uint64_t>(bytes));
    return true;
}

int64_t MemoryDrives::readFile(const std::string& path, uint64_t byteOffset, void* destination, size_t n) {
    // File reads are logged with drive -1 and their path.
    transfers_.push_back({-1, byteOffset, n, false, path});
    return DriveAccess::readFile(path, byteOffset, destination, n);
}
