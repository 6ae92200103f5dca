#include "storage/DriveSectorReader.h"

#include <algorithm>
#include <cstdint>

#include "storage/TNoxTool.h"

size_t DriveSectorReader::read(uint32_t lba, std::span<uint8_t> bytes) {
    uint32_t got = 0;
    // A failed read leaves the caller's bytes as they were; here they read as zeros.
    if (bytes.size() > UINT32_MAX ||
        !tool_.ReadSectors(bytes.data(), drive_, static_cast<uint32_t>(bytes.size()), lba, &got)) {
        std::fill(bytes.begin(), bytes.end(), 0);
        return 0;
    }
    return got;
}

uint64_t DriveSectorReader::sectorCount() {
    const int64_t bytes = tool_.drives().sizeBytes(drive_);
    return bytes > 0 ? uint64_t(bytes) / TNoxTool::kSectorBytes : UINT64_MAX;
}
