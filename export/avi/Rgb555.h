// Colours of 15 bits, five per component, as Microsoft Video 1 stores them:
// red in bits 10 to 14, green in 5 to 9, blue in 0 to 4. A decoder widens a
// component by repeating its top bits, so the nearest 5-bit value of an 8-bit
// one is chosen against that widening, not by plain rounding.
#pragma once

#include <array>
#include <cstdint>

namespace exporting {

constexpr int widen5(int c) { return (c << 3) | (c >> 2); }

constexpr std::array<uint8_t, 256> makeNearest5() {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int best = 0;
        for (int c = 1; c < 32; ++c) {
            const int d = widen5(c) - v;
            const int bestD = widen5(best) - v;
            if (d * d < bestD * bestD) best = c;
        }
        table[size_t(v)] = uint8_t(best);
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kNearest5 = makeNearest5();

constexpr uint16_t pack555(int r5, int g5, int b5) { return uint16_t((r5 << 10) | (g5 << 5) | b5); }
constexpr uint16_t nearest555(int r, int g, int b) { return pack555(kNearest5[r], kNearest5[g], kNearest5[b]); }

constexpr int red8(uint16_t c) { return widen5((c >> 10) & 31); }
constexpr int green8(uint16_t c) { return widen5((c >> 5) & 31); }
constexpr int blue8(uint16_t c) { return widen5(c & 31); }

}  // namespace exporting
