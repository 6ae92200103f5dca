// Processors without AVX2 builds of the vector routines: never chosen, since
// hasAvx2() says false; they exist only so that the library links.
#include "Simd.h"

#include "../InverseDct.h"

namespace pictor::simd {

void inverseDctRowAvx2(int16_t* blocks, const uint8_t* hasAc, int count, const CDequantTable& table, uint8_t* out,
                       ptrdiff_t stride, bool clear)
{
    inverseDctRowPlain(blocks, hasAc, count, table, out, stride, clear);
}

void pairSymbolsAvx2(const int32_t*, uint64_t*) {}

void greyToBgrAvx2(const uint8_t*, uint8_t*, int) {}
void yccToBgr444Avx2(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int) {}
void yccToBgr422Avx2(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int) {}
void yccToBgr420Avx2(const uint8_t*, const int16_t*, const int16_t*, const int16_t*, const int16_t*, uint8_t*, int) {}
void greyToBgrxAvx2(const uint8_t*, uint8_t*, int) {}
void yccToBgrx444Avx2(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int) {}
void yccToBgrx422Avx2(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int) {}
void yccToBgrx420Avx2(const uint8_t*, const int16_t*, const int16_t*, const int16_t*, const int16_t*, uint8_t*, int) {}
void filterChromaAcrossAvx2(const uint8_t*, int, int16_t*) {}

}  // namespace pictor::simd
