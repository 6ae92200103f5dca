// The tag sector of tag-form default disks and of wide disks: the format tag
// as a zero-terminated string at the start of sector 8192.
#pragma once

#include <cstdint>
#include <string>

#include "tools/mediawriter/SparseImage.h"

namespace mediawriter {

inline constexpr uint32_t kTagSector = 8192;

// Writes the tag and a terminating zero at the start of the sector.
void writeFormatTag(SparseImage& image, uint32_t sector, const std::string& tag);

}  // namespace mediawriter
