/*
 * Reads byte ranges of written files for the tests, throwing when fewer bytes than asked can be
 * read; sector reads use 512-byte sectors.
 */
#include "tests/mediawriter/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mediawriter_test {

std::vector<uint8_t> readBytes(const std::string& path, uint64_t offset, size_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<uint8_t> bytes(n);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    if (!in) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::vector<uint8_t> readSectors(const std::string& path, uint32_t sector, uint32_t count) {
    // The 64-bit product keeps offsets past 4 GiB exact.
    return readBytes(path, uint64_t(sector) * 512, size_t(count) * 512);
}

}  // namespace mediawriter_test
