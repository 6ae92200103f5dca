// Dequantisation and inverse DCT of one 8 x 8 block into samples: the
// accurate integer transform, a short cut for blocks that carry only their DC
// coefficient, and the choice between the plain and the vector routine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pictor {

// coefficients and quant are 64 entries in natural order; the 8 x 8 samples
// (level-shifted by 128 and clamped to 0..255) go to out, rows stride apart.
using InverseDctRoutine = void (*)(const int16_t* coefficients, const uint16_t* quant, uint8_t* out,
                                   ptrdiff_t stride);

void inverseDctPlain(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride);

// The same samples as the full transform for a block whose AC coefficients
// are all zero: one value everywhere.
void inverseDctDcOnly(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride);

// The fastest full transform this processor runs, or the plain one.
InverseDctRoutine chooseInverseDct(bool allowSimd);

}  // namespace pictor
