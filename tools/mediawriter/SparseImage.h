// A disk image or recording file written the way the media writer needs it:
// created empty at its full size (sparse, so gigabytes cost nothing until
// written) and then written sector by sector. Addresses are 512-byte sectors
// from the start of the file, as on a drive.
#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace mediawriter {

inline constexpr uint32_t kSectorBytes = 512;

// The sectors a drive of this many bytes reports: whole cylinders of 255
// tracks of 63 sectors, as the drive layer's geometry gives them.
uint32_t driveSectorsFor(uint64_t sizeBytes);

class SparseImage {
public:
    // Replaces any file at the path by an empty one of sizeBytes. Throws
    // std::runtime_error when the file cannot be made.
    SparseImage(std::string path, uint64_t sizeBytes);

    const std::string& path() const { return path_; }
    uint64_t sizeBytes() const { return sizeBytes_; }
    uint32_t driveSectors() const { return driveSectorsFor(sizeBytes_); }

    // Writes the bytes from the start of the sector; a last partial sector is
    // padded with zeros. Throws when the write would pass the end of the file.
    void writeSectors(uint32_t sector, std::span<const uint8_t> bytes);
    void writeBytes(uint64_t byteOffset, std::span<const uint8_t> bytes);
    std::vector<uint8_t> readSectors(uint32_t sector, uint32_t count);
    // Cuts or extends the file; new bytes read as zeros.
    void resize(uint64_t sizeBytes);

private:
    std::string path_;
    uint64_t sizeBytes_;
    std::fstream file_;
};

}  // namespace mediawriter
