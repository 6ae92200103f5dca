// Baseline JPEG encoding of RGB pictures through libjpeg.
#pragma once

#include <cstdint>
#include <vector>

namespace mediawriter {

// A complete JPEG stream (FF D8 ... FF D9) of 4:2:0 baseline data, without a
// JFIF segment: the record builder puts the recorder's own APP0 segment in its
// place. Throws std::runtime_error when libjpeg reports an error.
std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& rgb, int width, int height, int quality);

}  // namespace mediawriter
