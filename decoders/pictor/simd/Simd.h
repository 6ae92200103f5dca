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
// resolution; each chroma component gives its sample row (near) and, for
// 4:2:0, the neighbouring row (far) with the margins described in
// JpegComponent.h. Chroma rows hold ceil(width / 2) real samples; halved
// chroma rows are read from 16 bytes in front of them up to 64 bytes
// behind.
// Grey to three equal bytes per pixel.
void greyToBgrAvx2(const uint8_t* luma, uint8_t* out, int width);
void yccToBgr444Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgr422Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgr420Avx2(const uint8_t* luma, const uint8_t* cbNear, const uint8_t* cbFar, const uint8_t* crNear,
                     const uint8_t* crFar, uint8_t* out, int width);
// The same with a fourth byte of 255 behind each pixel's B, G and R.
void greyToBgrxAvx2(const uint8_t* luma, uint8_t* out, int width);
void yccToBgrx444Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgrx422Avx2(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out, int width);
void yccToBgrx420Avx2(const uint8_t* luma, const uint8_t* cbNear, const uint8_t* cbFar, const uint8_t* crNear,
                      const uint8_t* crFar, uint8_t* out, int width);

}  // namespace pictor::simd
