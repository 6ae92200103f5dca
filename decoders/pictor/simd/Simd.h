// Vector versions of the hot stages, for processors with AVX2. Each gives
// exactly the samples of its plain counterpart; the decoder picks them once
// at set-up, and PICTOR_FORCE_PLAIN=1 in the environment forces the plain
// routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../DequantTable.h"

namespace pictor::simd {

// True when the processor runs AVX2 and the vector routines were built.
bool hasAvx2();

// A Huffman table's pairLookup from its fastLookup, as the plain routine
// builds it (HuffDecodeTable.h).
void pairSymbolsAvx2(const int32_t* fastLookup, uint64_t* pairLookup);

// A row of blocks, as inverseDctRowPlain (InverseDct.h). Blocks with a
// coefficient beyond the table's vector limits go through the plain routine.
void inverseDctRowAvx2(int16_t* blocks, const uint8_t* hasAc, int count, const CDequantTable& table, uint8_t* out,
                       ptrdiff_t stride, bool clear);

// YCbCr to B, G, R for one output row of width pixels. luma is at full
// resolution; each chroma component gives its sample row with the margins
// described in JpegComponent.h, or for 4:2:0 its near and its far row
// filtered across. Chroma rows hold ceil(width / 2) real samples; halved
// chroma rows are read from 16 bytes in front of them up to 64 bytes
// behind.
// Grey to three equal bytes per pixel.
void greyToBgrAvx2(const uint8_t* luma, uint8_t* out, int width);
void yccToBgr444Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgr422Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgr420Avx2(const uint8_t* luma, const int16_t* cbNear, const int16_t* cbFar, const int16_t* crNear,
                     const int16_t* crFar, uint8_t* out, int width);
// The same with a fourth byte of 255 behind each pixel's B, G and R.
void greyToBgrxAvx2(const uint8_t* luma, uint8_t* out, int width);
void yccToBgrx444Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgrx422Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgrx420Avx2(const uint8_t* luma, const int16_t* cbNear, const int16_t* cbFar, const int16_t* crNear,
                      const int16_t* crFar, uint8_t* out, int width);

// A row of chroma halved both ways filtered across, once for the four output
// rows it serves: for each output pixel three times its stored sample plus
// the stored sample on its side, in 16 bits, for width output pixels
// rounded up to a multiple of 32 and in the pixel order in which the 4:2:0
// routines above take them. The row is read as the routines above read it.
void filterChromaAcrossAvx2(const uint8_t* row, int width, int16_t* filtered);

}  // namespace pictor::simd
