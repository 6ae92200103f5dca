/*
 * Loads an image file into memory, overwrites a file with given bytes, and lists which 512-byte
 * sectors differ between two snapshots, so a test can check exactly which sectors a write touched.
 */
#include "tests/storage/ImageFiles.h"

#include <algorithm>
#include <cstring>
#include <fstream>

std::vector<uint8_t> readImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // The stream opens at the end (ios::ate), so tellg gives the file size; a file that cannot be
    // opened returns an empty vector instead.
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writeImageFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint32_t> changedSectors(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    std::vector<uint32_t> changed;
    const size_t longer = std::max(before.size(), after.size());
    for (size_t at = 0; at < longer; at += 512) {
        // A sector that lies only in the longer image, or is cut short in either one, counts as
        // changed without a byte comparison.
        const bool inBoth = at + 512 <= before.size() && at + 512 <= after.size();
        if (!inBoth || std::memcmp(before.data() + at, after.data() + at, 512) != 0)
            changed.push_back(static_cast<uint32_t>(at / 512));
    }
    return changed;
}
