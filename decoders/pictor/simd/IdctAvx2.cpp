// The accurate inverse DCT on eight 32-bit lanes: each pass transforms all
// eight columns (or rows) at once with the shared butterfly, and two 8 x 8
// transposes turn the workspace between the passes.
#include <immintrin.h>

#include "../IdctButterfly.h"
#include "Simd.h"

namespace pictor::simd {

namespace {

struct Lanes {
    __m256i v;
};

inline Lanes operator+(Lanes a, Lanes b) { return {_mm256_add_epi32(a.v, b.v)}; }
inline Lanes operator-(Lanes a, Lanes b) { return {_mm256_sub_epi32(a.v, b.v)}; }
inline Lanes operator*(Lanes a, int32_t constant) { return {_mm256_mullo_epi32(a.v, _mm256_set1_epi32(constant))}; }
inline Lanes operator<<(Lanes a, int shift) { return {_mm256_slli_epi32(a.v, shift)}; }

template <int Shift>
inline Lanes descale(Lanes a)
{
    return {_mm256_srai_epi32(_mm256_add_epi32(a.v, _mm256_set1_epi32(1 << (Shift - 1))), Shift)};
}

inline void transpose(Lanes (&r)[8])
{
    const __m256i t0 = _mm256_unpacklo_epi32(r[0].v, r[1].v);
    const __m256i t1 = _mm256_unpackhi_epi32(r[0].v, r[1].v);
    const __m256i t2 = _mm256_unpacklo_epi32(r[2].v, r[3].v);
    const __m256i t3 = _mm256_unpackhi_epi32(r[2].v, r[3].v);
    const __m256i t4 = _mm256_unpacklo_epi32(r[4].v, r[5].v);
    const __m256i t5 = _mm256_unpackhi_epi32(r[4].v, r[5].v);
    const __m256i t6 = _mm256_unpacklo_epi32(r[6].v, r[7].v);
    const __m256i t7 = _mm256_unpackhi_epi32(r[6].v, r[7].v);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2);
    const __m256i u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3);
    const __m256i u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6);
    const __m256i u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7);
    const __m256i u7 = _mm256_unpackhi_epi64(t5, t7);
    r[0].v = _mm256_permute2x128_si256(u0, u4, 0x20);
    r[1].v = _mm256_permute2x128_si256(u1, u5, 0x20);
    r[2].v = _mm256_permute2x128_si256(u2, u6, 0x20);
    r[3].v = _mm256_permute2x128_si256(u3, u7, 0x20);
    r[4].v = _mm256_permute2x128_si256(u0, u4, 0x31);
    r[5].v = _mm256_permute2x128_si256(u1, u5, 0x31);
    r[6].v = _mm256_permute2x128_si256(u2, u6, 0x31);
    r[7].v = _mm256_permute2x128_si256(u3, u7, 0x31);
}

// Two rows of 32-bit samples to 16 bytes: row a then row b, shifted by 128
// and clamped as the plain routine does.
inline __m256i packRows(Lanes a, Lanes b)
{
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(a.v, b.v), 0xD8);
    return _mm256_adds_epi16(words, _mm256_set1_epi16(128));
}

}  // namespace

void inverseDctAvx2(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride)
{
    Lanes in[8];
    for (int row = 0; row < 8; ++row) {
        const __m256i c = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + row * 8)));
        const __m256i q = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(quant + row * 8)));
        in[row].v = _mm256_mullo_epi32(c, q);
    }
    Lanes result[8];
    idct::butterfly(in, result);
    for (int row = 0; row < 8; ++row) in[row] = descale<idct::kPass1Shift>(result[row]);
    transpose(in);
    idct::butterfly(in, result);
    for (int column = 0; column < 8; ++column) result[column] = descale<idct::kPass2Shift>(result[column]);
    transpose(result);

    const __m256i rows01 = packRows(result[0], result[1]);
    const __m256i rows23 = packRows(result[2], result[3]);
    const __m256i rows45 = packRows(result[4], result[5]);
    const __m256i rows67 = packRows(result[6], result[7]);
    // packus interleaves 128-bit halves: rows 0, 2 | 1, 3.
    const __m256i bytes0213 = _mm256_packus_epi16(rows01, rows23);
    const __m256i bytes4657 = _mm256_packus_epi16(rows45, rows67);
    const __m128i rows02 = _mm256_castsi256_si128(bytes0213);
    const __m128i rows13 = _mm256_extracti128_si256(bytes0213, 1);
    const __m128i rows46 = _mm256_castsi256_si128(bytes4657);
    const __m128i rows57 = _mm256_extracti128_si256(bytes4657, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 0 * stride), rows02);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 1 * stride), rows13);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * stride), _mm_unpackhi_epi64(rows02, rows02));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3 * stride), _mm_unpackhi_epi64(rows13, rows13));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * stride), rows46);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 5 * stride), rows57);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6 * stride), _mm_unpackhi_epi64(rows46, rows46));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 7 * stride), _mm_unpackhi_epi64(rows57, rows57));
}

}  // namespace pictor::simd
