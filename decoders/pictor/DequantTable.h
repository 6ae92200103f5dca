// One quantisation table as a DQT segment defines it, kept both as sent and
// in the blocks' order (ZigZag.h) that the inverse transform multiplies with,
// with the largest coefficients the vector transform takes exactly.
#pragma once

#include <cstdint>

namespace pictor {

class CDequantTable {
public:
    // tableByte carries the id in its low nibble; entries are in the order of
    // the segment (zig-zag), whole whether the segment sent them in 8 or 16
    // bits. Always succeeds.
    int32_t Init(uint8_t tableByte, const uint16_t (&entries)[64]);

    int id = 0;
    alignas(32) uint16_t raw[64] = {};
    alignas(32) uint16_t prepared[64] = {};
    // In the blocks' order: the largest magnitude of a coefficient whose
    // dequantised value the vector inverse DCT still transforms exactly.
    alignas(32) uint16_t vectorLimit[64] = {};
};

}  // namespace pictor
