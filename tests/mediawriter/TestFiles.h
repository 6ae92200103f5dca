// Helpers of the media-writer tests: the scratch folder, raw reads of the
// written files, little-endian fields read by hand (not through the record
// structs, so a wrong offset cannot pass on both sides) and djpeg as the
// outside judge of every JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/storage/DjpegJudge.h"
#include "tests/storage/ScratchDir.h"

namespace mediawriter_test {

using TempDir = ScratchDir;

std::vector<uint8_t> readBytes(const std::string& path, uint64_t offset, size_t n);
std::vector<uint8_t> readSectors(const std::string& path, uint32_t sector, uint32_t count = 1);

inline uint16_t u16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}
inline std::string textAt(const std::vector<uint8_t>& b, size_t at, size_t n) {
    return std::string(b.begin() + at, b.begin() + at + n);
}

using ::decodeWithDjpeg;
using ::DjpegResult;

}  // namespace mediawriter_test
