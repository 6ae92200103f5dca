/*
 * Writes the tag at the start of an otherwise zeroed sector; the length check leaves at least one
 * zero byte after it.
 */
#include "tools/mediawriter/FormatTag.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace mediawriter {

void writeFormatTag(SparseImage& image, uint32_t sector, const std::string& tag) {
    if (tag.size() >= kSectorBytes) throw std::invalid_argument("tag too long");
    std::vector<uint8_t> bytes(kSectorBytes, 0);
    std::memcpy(bytes.data(), tag.data(), tag.size());
    image.writeSectors(sector, bytes);
}

}  // namespace mediawriter
