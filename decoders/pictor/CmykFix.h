// Four-component pictures reach the bitmap as C, M, Y, K bytes; the bitmap
// wants B, G, R with K kept in the fourth byte.
#pragma once

#include <cstdint>

namespace pictor {

// In place over height rows of width 4-byte pixels (rows width * 4 bytes
// apart). The stored inks are inverted (255 = no ink), so each colour is
// the product of its own byte and K, scaled back to 8 bits.
void FixCmykToBgr(uint8_t* buffer, int width, int height);

}  // namespace pictor
