// The vector gather: each block's sixteen source pixels are read as two
// vectors of eight, each permuted into the block's lanes, and the lanes of
// the second eight are picked from the second.
#include <immintrin.h>

#include "display/NearestColumns.h"

namespace display {

void gatherBlocksAvx2(const GatherBlock* blocks, size_t count, const QRgb* in, QRgb* out) {
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    for (size_t b = 0; b < count; ++b) {
        const GatherBlock& block = blocks[b];
        const QRgb* window = in + block.first;
        const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window));
        const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 8));
        const __m256i lane = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.lane));
        const __m256i fromUpper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block.upper));
        const __m256i pixels = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lower, lane),
                                                  _mm256_permutevar8x32_epi32(upper, lane), fromUpper);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * b), _mm256_or_si256(pixels, opaque));
    }
}

}  // namespace display
