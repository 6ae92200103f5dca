// The accurate inverse DCT on eight 32-bit lanes: each pass transforms all
// eight columns (or rows) at once with the shared butterfly, a transpose
// turns the workspace between the passes, and the samples are interleaved
// into rows as they are packed into bytes. Blocks whose coefficients all lie
// in the upper left 4 x 4 corner, most blocks of most pictures, take a
// shorter road with the same arithmetic.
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

// Four lanes, for the first pass of a block whose coefficients all lie in
// its upper left 4 x 4 corner: only four columns need transforming.
struct HalfLanes {
    __m128i v;
};

inline HalfLanes operator+(HalfLanes a, HalfLanes b) { return {_mm_add_epi32(a.v, b.v)}; }
inline HalfLanes operator-(HalfLanes a, HalfLanes b) { return {_mm_sub_epi32(a.v, b.v)}; }
inline HalfLanes operator*(HalfLanes a, int32_t constant) { return {_mm_mullo_epi32(a.v, _mm_set1_epi32(constant))}; }
inline HalfLanes operator<<(HalfLanes a, int shift) { return {_mm_slli_epi32(a.v, shift)}; }

template <int Shift>
inline __m128i descaleHalf(HalfLanes a)
{
    return _mm_srai_epi32(_mm_add_epi32(a.v, _mm_set1_epi32(1 << (Shift - 1))), Shift);
}

// Eight columns of samples, each a vector of the 8 rows (before the shift by
// 128), to the block's rows of bytes, clamped as the plain routine does.
inline void storeColumns(const Lanes (&column)[8], uint8_t* out, ptrdiff_t stride)
{
    const __m256i centre = _mm256_set1_epi16(128);
    // Each 128-bit half holds rows 0-3 (low half) or 4-7 (high half) of two
    // columns.
    const __m256i c04 = _mm256_adds_epi16(_mm256_packs_epi32(column[0].v, column[4].v), centre);
    const __m256i c15 = _mm256_adds_epi16(_mm256_packs_epi32(column[1].v, column[5].v), centre);
    const __m256i c26 = _mm256_adds_epi16(_mm256_packs_epi32(column[2].v, column[6].v), centre);
    const __m256i c37 = _mm256_adds_epi16(_mm256_packs_epi32(column[3].v, column[7].v), centre);
    // Bytes of columns 0, 4, 1, 5 and of 2, 6, 3, 7, four rows each.
    const __m256i b0415 = _mm256_packus_epi16(c04, c15);
    const __m256i b2637 = _mm256_packus_epi16(c26, c37);
    // Interleaving twice brings the columns of each row together, and a
    // last interleave of 32-bit groups joins the halves of each row.
    const __m256i b0246 = _mm256_unpacklo_epi8(b0415, b2637);
    const __m256i b1357 = _mm256_unpackhi_epi8(b0415, b2637);
    const __m256i left = _mm256_unpacklo_epi8(b0246, b1357);
    const __m256i right = _mm256_unpackhi_epi8(b0246, b1357);
    const __m256i rows0145 = _mm256_unpacklo_epi32(left, right);
    const __m256i rows2367 = _mm256_unpackhi_epi32(left, right);
    const __m128i rows01 = _mm256_castsi256_si128(rows0145);
    const __m128i rows45 = _mm256_extracti128_si256(rows0145, 1);
    const __m128i rows23 = _mm256_castsi256_si128(rows2367);
    const __m128i rows67 = _mm256_extracti128_si256(rows2367, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 0 * stride), rows01);
    _mm_storeh_pd(reinterpret_cast<double*>(out + 1 * stride), _mm_castsi128_pd(rows01));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * stride), rows23);
    _mm_storeh_pd(reinterpret_cast<double*>(out + 3 * stride), _mm_castsi128_pd(rows23));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * stride), rows45);
    _mm_storeh_pd(reinterpret_cast<double*>(out + 5 * stride), _mm_castsi128_pd(rows45));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6 * stride), rows67);
    _mm_storeh_pd(reinterpret_cast<double*>(out + 7 * stride), _mm_castsi128_pd(rows67));
}

// True when every coefficient outside the upper left 4 x 4 corner is zero.
inline bool onlyUpperLeftCorner(const int16_t* coefficients)
{
    const __m256i rows01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients));
    const __m256i rows23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + 16));
    const __m256i rows45 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + 32));
    const __m256i rows67 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + 48));
    // Columns 4-7 of rows 0-3: the upper four words of each row.
    const __m256i rightHalves = _mm256_set_epi64x(-1, 0, -1, 0);
    const __m256i upper = _mm256_and_si256(_mm256_or_si256(rows01, rows23), rightHalves);
    return _mm256_testz_si256(_mm256_or_si256(upper, _mm256_or_si256(rows45, rows67)),
                              _mm256_set1_epi32(-1)) != 0;
}

// Columns 0-3 of rows 0-3 only: the first pass on four columns and four
// coefficient rows, the second on four coefficient columns.
void inverseDctCorner(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride)
{
    HalfLanes in[4];
    for (int row = 0; row < 4; ++row) {
        const __m128i c = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(coefficients + row * 8)));
        const __m128i q = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(quant + row * 8)));
        in[row].v = _mm_mullo_epi32(c, q);
    }
    HalfLanes rows[8];
    idct::butterflyLow4(in, rows);
    // Rows 0-7 of columns 0-3 to four column vectors of eight rows.
    __m256i pair[4];
    for (int r = 0; r < 4; ++r) {
        pair[r] = _mm256_set_m128i(descaleHalf<idct::kPass1Shift>(rows[r + 4]),
                                   descaleHalf<idct::kPass1Shift>(rows[r]));
    }
    const __m256i t0 = _mm256_unpacklo_epi32(pair[0], pair[1]);
    const __m256i t1 = _mm256_unpackhi_epi32(pair[0], pair[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(pair[2], pair[3]);
    const __m256i t3 = _mm256_unpackhi_epi32(pair[2], pair[3]);
    const Lanes columns[4] = {{_mm256_unpacklo_epi64(t0, t2)}, {_mm256_unpackhi_epi64(t0, t2)},
                              {_mm256_unpacklo_epi64(t1, t3)}, {_mm256_unpackhi_epi64(t1, t3)}};
    Lanes result[8];
    idct::butterflyLow4(columns, result);
    for (int column = 0; column < 8; ++column) result[column] = descale<idct::kPass2Shift>(result[column]);
    storeColumns(result, out, stride);
}

}  // namespace

void inverseDctAvx2(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride)
{
    if (onlyUpperLeftCorner(coefficients)) {
        inverseDctCorner(coefficients, quant, out, stride);
        return;
    }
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
    storeColumns(result, out, stride);
}

}  // namespace pictor::simd
