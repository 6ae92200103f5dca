// Chroma up-sampling of one row: a component stored at half the picture's
// width (and, for 4:2:0, half its height) is brought to full resolution by
// triangular interpolation between neighbouring samples, 3/4 of the nearer
// and 1/4 of the farther one in each direction. The input rows carry margin
// samples at index -1 and n that repeat the first and last real samples.
#pragma once

#include <cstdint>

namespace pictor {

// n stored samples of one row to 2n samples: doubled horizontally.
void UpsampleRowH2V1(const uint8_t* in, int n, uint8_t* out);

// near is the stored row this output row lies in, far the stored row on its
// other side (above for the upper of the two output rows, below for the
// lower one): doubled in both directions.
void UpsampleRowH2V2(const uint8_t* near, const uint8_t* far, int n, uint8_t* out);

// Pictures only one or two chroma samples wide are doubled by repetition.
void UpsampleRowByRepetition(const uint8_t* in, int n, uint8_t* out);

}  // namespace pictor
