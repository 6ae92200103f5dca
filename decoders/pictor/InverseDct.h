// Dequantisation and inverse DCT of 8 x 8 blocks into samples: the accurate
// integer transform, a short cut for blocks that carry only their DC
// coefficient, and the choice between the plain and the vector routine for a
// row of blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DequantTable.h"

namespace pictor {

// coefficients and quant are 64 entries in the blocks' order (ZigZag.h); the
// 8 x 8 samples (level-shifted by 128 and clamped to 0..255) go to out, rows
// stride apart.
void inverseDctPlain(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride);

// The same samples as the full transform for a block whose AC coefficients
// are all zero: one value everywhere.
void inverseDctDcOnly(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride);

// A row of count blocks of 64 coefficients, one after another, whose samples
// lie side by side: block i's go to out + 8 i. A block whose hasAc flag is 0
// carries only its DC coefficient. With clear set every block is left zeroed
// behind, ready for the entropy decoder's next row. A whole row at a time,
// so that the vector routine sets up its constants once a row.
using InverseDctRowRoutine = void (*)(int16_t* blocks, const uint8_t* hasAc, int count, const CDequantTable& table,
                                      uint8_t* out, ptrdiff_t stride, bool clear);

void inverseDctRowPlain(int16_t* blocks, const uint8_t* hasAc, int count, const CDequantTable& table, uint8_t* out,
                        ptrdiff_t stride, bool clear);

// The fastest row transform this processor runs, or the plain one.
InverseDctRowRoutine chooseInverseDctRow(bool allowSimd);

}  // namespace pictor
