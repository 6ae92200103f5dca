// The accurate inverse DCT in AVX2. The first pass multiplies pairs of
// 16-bit dequantised coefficients by pairs of constants, the butterfly's
// multiplications folded together so that each output is a sum of a few such
// pairs, summed in 32 bits; the second pass runs the shared butterfly on
// eight 32-bit lanes. A transpose turns the workspace between the passes and
// the samples are interleaved into rows as they are packed into bytes.
// Blocks whose coefficients all lie in the upper left 4 x 4 corner, most
// blocks of most pictures, take a shorter road. The 16-bit products and the
// 32-bit sums are exact only for coefficients within the bound of
// ExactRange.h; a block with any coefficient beyond it goes to the plain
// routine, so that every processor shows the same samples.
#include <immintrin.h>

#include "../IdctButterfly.h"
#include "../InverseDct.h"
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

// The first pass's constants: the butterfly's even part takes in[0], in[4]
// and in[2], in[6] in pairs, its odd part in[7], in[1] and in[3], in[5],
// with the shared products of the odd part (z3, z4, z5) spread over the four
// inputs. Each pair of constants multiplies one pair of inputs.
using namespace idct;
constexpr int32_t kEven04Sum[2] = {1 << kConstBits, 1 << kConstBits};
constexpr int32_t kEven04Difference[2] = {1 << kConstBits, -(1 << kConstBits)};
constexpr int32_t kEven26Tmp3[2] = {k0_541196100 + k0_765366865, k0_541196100};
constexpr int32_t kEven26Tmp2[2] = {k0_541196100, k0_541196100 - k1_847759065};
// Odd outputs o0..o3 of the butterfly, from (in[7], in[1]) and (in[3], in[5]).
constexpr int32_t kZ3From73 = k1_175875602 - k1_961570560;  // z3's weight on in[7] and in[3]
constexpr int32_t kZ4From51 = k1_175875602 - k0_390180644;  // z4's weight on in[5] and in[1]
constexpr int32_t kOdd0From71[2] = {k0_298631336 - k0_899976223 + kZ3From73, k1_175875602 - k0_899976223};
constexpr int32_t kOdd0From35[2] = {kZ3From73, k1_175875602};
constexpr int32_t kOdd1From71[2] = {k1_175875602, kZ4From51};
constexpr int32_t kOdd1From35[2] = {k1_175875602 - k2_562915447, k2_053119869 - k2_562915447 + kZ4From51};
constexpr int32_t kOdd2From71[2] = {kZ3From73, k1_175875602};
constexpr int32_t kOdd2From35[2] = {k3_072711026 - k2_562915447 + kZ3From73, k1_175875602 - k2_562915447};
constexpr int32_t kOdd3From71[2] = {k1_175875602 - k0_899976223, k1_501321110 - k0_899976223 + kZ4From51};
constexpr int32_t kOdd3From35[2] = {k1_175875602, kZ4From51};

constexpr bool fitsWord(const int32_t (&pair)[2])
{
    return pair[0] >= -32768 && pair[0] <= 32767 && pair[1] >= -32768 && pair[1] <= 32767;
}
static_assert(fitsWord(kEven04Sum) && fitsWord(kEven04Difference) && fitsWord(kEven26Tmp3) && fitsWord(kEven26Tmp2) &&
              fitsWord(kOdd0From71) && fitsWord(kOdd0From35) && fitsWord(kOdd1From71) && fitsWord(kOdd1From35) &&
              fitsWord(kOdd2From71) && fitsWord(kOdd2From35) && fitsWord(kOdd3From71) && fitsWord(kOdd3From35));

// A pair of constants for every 32-bit lane, for _mm256_madd_epi16.
inline __m256i pairs(const int32_t (&pair)[2])
{
    return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(pair[0])) |
                                                  (static_cast<uint32_t>(static_cast<uint16_t>(pair[1])) << 16)));
}

// Different pairs in the two 128-bit halves.
inline __m256i pairs(const int32_t (&low)[2], const int32_t (&high)[2])
{
    return _mm256_set_m128i(_mm256_castsi256_si128(pairs(high)), _mm256_castsi256_si128(pairs(low)));
}

inline __m256i multiplyPairs(__m256i interleaved, __m256i constants)
{
    return _mm256_madd_epi16(interleaved, constants);
}

template <int Shift>
inline __m256i descaleWords(__m256i a)
{
    return _mm256_srai_epi32(_mm256_add_epi32(a, _mm256_set1_epi32(1 << (Shift - 1))), Shift);
}

// Eight columns of samples, each a vector of eight rows (before the shift by
// 128), to the block's rows of bytes, clamped as the plain routine does.
// rowOf[p] is the row that lane p of the columns holds.
[[gnu::always_inline]] inline void storeColumns(const Lanes (&column)[8], const int (&rowOf)[8], uint8_t* out,
                                                ptrdiff_t stride)
{
    const __m256i centre = _mm256_set1_epi16(128);
    // Each 128-bit half holds lanes 0-3 (low half) or 4-7 (high half) of two
    // columns.
    const __m256i c04 = _mm256_adds_epi16(_mm256_packs_epi32(column[0].v, column[4].v), centre);
    const __m256i c15 = _mm256_adds_epi16(_mm256_packs_epi32(column[1].v, column[5].v), centre);
    const __m256i c26 = _mm256_adds_epi16(_mm256_packs_epi32(column[2].v, column[6].v), centre);
    const __m256i c37 = _mm256_adds_epi16(_mm256_packs_epi32(column[3].v, column[7].v), centre);
    // Bytes of columns 0, 4, 1, 5 and of 2, 6, 3, 7, four lanes each.
    const __m256i b0415 = _mm256_packus_epi16(c04, c15);
    const __m256i b2637 = _mm256_packus_epi16(c26, c37);
    // Interleaving twice brings the columns of each lane together, and a
    // last interleave of 32-bit groups joins the halves of each row.
    const __m256i b0246 = _mm256_unpacklo_epi8(b0415, b2637);
    const __m256i b1357 = _mm256_unpackhi_epi8(b0415, b2637);
    const __m256i left = _mm256_unpacklo_epi8(b0246, b1357);
    const __m256i right = _mm256_unpackhi_epi8(b0246, b1357);
    const __m256i lanes0145 = _mm256_unpacklo_epi32(left, right);
    const __m256i lanes2367 = _mm256_unpackhi_epi32(left, right);
    const __m128i lanes01 = _mm256_castsi256_si128(lanes0145);
    const __m128i lanes45 = _mm256_extracti128_si256(lanes0145, 1);
    const __m128i lanes23 = _mm256_castsi256_si128(lanes2367);
    const __m128i lanes67 = _mm256_extracti128_si256(lanes2367, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + rowOf[0] * stride), lanes01);
    _mm_storeh_pd(reinterpret_cast<double*>(out + rowOf[1] * stride), _mm_castsi128_pd(lanes01));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + rowOf[2] * stride), lanes23);
    _mm_storeh_pd(reinterpret_cast<double*>(out + rowOf[3] * stride), _mm_castsi128_pd(lanes23));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + rowOf[4] * stride), lanes45);
    _mm_storeh_pd(reinterpret_cast<double*>(out + rowOf[5] * stride), _mm_castsi128_pd(lanes45));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + rowOf[6] * stride), lanes67);
    _mm_storeh_pd(reinterpret_cast<double*>(out + rowOf[7] * stride), _mm_castsi128_pd(lanes67));
}

// Which road a block with AC coefficients takes.
enum class Road { corner, full, plain };

// The table's vector limits, two rows of eight to a vector, for a whole row
// of blocks.
struct Limits {
    __m256i rows[4];
};

inline Limits loadLimits(const CDequantTable& table)
{
    Limits limits;
    for (int part = 0; part < 4; ++part) {
        limits.rows[part] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.vectorLimit + 16 * part));
    }
    return limits;
}

// The corner road when every coefficient outside the upper left 4 x 4 corner
// is zero, else the full road; the plain road, though, when a coefficient's
// magnitude passes its limit (the magnitude of -32768 reads as 32768, above
// every limit). Corner blocks, most of them, test only their first four rows.
inline Road roadOf(const int16_t* coefficients, const Limits& limits)
{
    __m256i rows[4];
    for (int part = 0; part < 4; ++part) {
        rows[part] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + 16 * part));
    }
    auto beyond = [&](int part) { return _mm256_subs_epu16(_mm256_abs_epi16(rows[part]), limits.rows[part]); };
    // Columns 4-7 of rows 0-3: the upper four words of each row.
    const __m256i rightHalves = _mm256_set_epi64x(-1, 0, -1, 0);
    const __m256i upper = _mm256_and_si256(_mm256_or_si256(rows[0], rows[1]), rightHalves);
    const __m256i outside = _mm256_or_si256(upper, _mm256_or_si256(rows[2], rows[3]));
    __m256i excess = _mm256_or_si256(beyond(0), beyond(1));
    const bool corner = _mm256_testz_si256(outside, outside) != 0;
    if (!corner) excess = _mm256_or_si256(excess, _mm256_or_si256(beyond(2), beyond(3)));
    if (_mm256_testz_si256(excess, excess) == 0) return Road::plain;
    return corner ? Road::corner : Road::full;
}

// Row r of the dequantised coefficients, 16 bits each (the low half of each
// product, exact within the table's limits).
inline __m128i dequantisedRow(const int16_t* coefficients, const uint16_t* quant, int row)
{
    return _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + row * 8)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(quant + row * 8)));
}

// Columns 0-3 of rows 0-3 only: the first pass on four columns of four
// coefficients, the second on four coefficient columns.
[[gnu::always_inline]] inline void inverseDctCorner(const int16_t* coefficients, const uint16_t* quant, uint8_t* out,
                                                    ptrdiff_t stride)
{
    const __m128i d0 = dequantisedRow(coefficients, quant, 0);
    const __m128i d1 = dequantisedRow(coefficients, quant, 1);
    const __m128i d2 = dequantisedRow(coefficients, quant, 2);
    const __m128i d3 = dequantisedRow(coefficients, quant, 3);
    // (in[0], in[2]) and (in[1], in[3]) of columns 0-3, in both halves.
    const __m256i even = _mm256_broadcastsi128_si256(_mm_unpacklo_epi16(d0, d2));
    const __m256i odd = _mm256_broadcastsi128_si256(_mm_unpacklo_epi16(d1, d3));
    // With in[4..7] zero: tmp10 | tmp11, tmp13 | tmp12, o3 | o2, o0 | o1.
    constexpr int32_t kTmp10[2] = {kEven04Sum[0], kEven26Tmp3[0]};
    constexpr int32_t kTmp11[2] = {kEven04Sum[0], kEven26Tmp2[0]};
    constexpr int32_t kTmp12[2] = {kEven04Sum[0], -kEven26Tmp2[0]};
    constexpr int32_t kTmp13[2] = {kEven04Sum[0], -kEven26Tmp3[0]};
    constexpr int32_t kOdd0[2] = {kOdd0From71[1], kOdd0From35[0]};
    constexpr int32_t kOdd1[2] = {kOdd1From71[1], kOdd1From35[0]};
    constexpr int32_t kOdd2[2] = {kOdd2From71[1], kOdd2From35[0]};
    constexpr int32_t kOdd3[2] = {kOdd3From71[1], kOdd3From35[0]};
    const __m256i tmp10and11 = multiplyPairs(even, pairs(kTmp10, kTmp11));
    const __m256i tmp13and12 = multiplyPairs(even, pairs(kTmp13, kTmp12));
    const __m256i odd3and2 = multiplyPairs(odd, pairs(kOdd3, kOdd2));
    const __m256i odd0and1 = multiplyPairs(odd, pairs(kOdd0, kOdd1));
    // Output rows, two to a vector: 0 | 1, 3 | 2, 7 | 6, 4 | 5.
    const __m256i rows01 = descaleWords<kPass1Shift>(_mm256_add_epi32(tmp10and11, odd3and2));
    const __m256i rows76 = descaleWords<kPass1Shift>(_mm256_sub_epi32(tmp10and11, odd3and2));
    const __m256i rows32 = descaleWords<kPass1Shift>(_mm256_add_epi32(tmp13and12, odd0and1));
    const __m256i rows45 = descaleWords<kPass1Shift>(_mm256_sub_epi32(tmp13and12, odd0and1));
    // Four column vectors, their lanes the rows 0, 3, 7, 4, 1, 2, 6, 5.
    const __m256i t0 = _mm256_unpacklo_epi32(rows01, rows32);
    const __m256i t1 = _mm256_unpackhi_epi32(rows01, rows32);
    const __m256i t2 = _mm256_unpacklo_epi32(rows76, rows45);
    const __m256i t3 = _mm256_unpackhi_epi32(rows76, rows45);
    const Lanes columns[4] = {{_mm256_unpacklo_epi64(t0, t2)},
                              {_mm256_unpackhi_epi64(t0, t2)},
                              {_mm256_unpacklo_epi64(t1, t3)},
                              {_mm256_unpackhi_epi64(t1, t3)}};
    Lanes result[8];
    butterflyLow4(columns, result);
    for (int column = 0; column < 8; ++column) result[column] = descale<kPass2Shift>(result[column]);
    constexpr int kRowOf[8] = {0, 3, 7, 4, 1, 2, 6, 5};
    storeColumns(result, kRowOf, out, stride);
}

// Row r in both halves as columns 0-3 (low half) and 4-7 (high half), for
// interleaving with another row.
inline __m256i spread(__m128i row) { return _mm256_permute4x64_epi64(_mm256_castsi128_si256(row), 0x50); }

// Every coefficient may be non-zero.
[[gnu::always_inline]] inline void inverseDctFull(const int16_t* coefficients, const uint16_t* quant, uint8_t* out,
                                                  ptrdiff_t stride)
{
    __m256i d[8];
    for (int row = 0; row < 8; ++row) d[row] = spread(dequantisedRow(coefficients, quant, row));
    // Pairs of inputs, eight columns each.
    const __m256i in04 = _mm256_unpacklo_epi16(d[0], d[4]);
    const __m256i in26 = _mm256_unpacklo_epi16(d[2], d[6]);
    const __m256i in71 = _mm256_unpacklo_epi16(d[7], d[1]);
    const __m256i in35 = _mm256_unpacklo_epi16(d[3], d[5]);
    const __m256i tmp0 = multiplyPairs(in04, pairs(kEven04Sum));
    const __m256i tmp1 = multiplyPairs(in04, pairs(kEven04Difference));
    const __m256i tmp3 = multiplyPairs(in26, pairs(kEven26Tmp3));
    const __m256i tmp2 = multiplyPairs(in26, pairs(kEven26Tmp2));
    const __m256i tmp10 = _mm256_add_epi32(tmp0, tmp3);
    const __m256i tmp13 = _mm256_sub_epi32(tmp0, tmp3);
    const __m256i tmp11 = _mm256_add_epi32(tmp1, tmp2);
    const __m256i tmp12 = _mm256_sub_epi32(tmp1, tmp2);
    const __m256i o0 =
        _mm256_add_epi32(multiplyPairs(in71, pairs(kOdd0From71)), multiplyPairs(in35, pairs(kOdd0From35)));
    const __m256i o1 =
        _mm256_add_epi32(multiplyPairs(in71, pairs(kOdd1From71)), multiplyPairs(in35, pairs(kOdd1From35)));
    const __m256i o2 =
        _mm256_add_epi32(multiplyPairs(in71, pairs(kOdd2From71)), multiplyPairs(in35, pairs(kOdd2From35)));
    const __m256i o3 =
        _mm256_add_epi32(multiplyPairs(in71, pairs(kOdd3From71)), multiplyPairs(in35, pairs(kOdd3From35)));
    Lanes rows[8];
    rows[0].v = descaleWords<kPass1Shift>(_mm256_add_epi32(tmp10, o3));
    rows[7].v = descaleWords<kPass1Shift>(_mm256_sub_epi32(tmp10, o3));
    rows[1].v = descaleWords<kPass1Shift>(_mm256_add_epi32(tmp11, o2));
    rows[6].v = descaleWords<kPass1Shift>(_mm256_sub_epi32(tmp11, o2));
    rows[2].v = descaleWords<kPass1Shift>(_mm256_add_epi32(tmp12, o1));
    rows[5].v = descaleWords<kPass1Shift>(_mm256_sub_epi32(tmp12, o1));
    rows[3].v = descaleWords<kPass1Shift>(_mm256_add_epi32(tmp13, o0));
    rows[4].v = descaleWords<kPass1Shift>(_mm256_sub_epi32(tmp13, o0));
    transpose(rows);
    Lanes result[8];
    butterfly(rows, result);
    for (int column = 0; column < 8; ++column) result[column] = descale<kPass2Shift>(result[column]);
    constexpr int kRowOf[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    storeColumns(result, kRowOf, out, stride);
}

// The plain short cut's value, 8 bytes of it to each row.
inline void inverseDctDcOnly(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride)
{
    // A 16-bit coefficient times a 16-bit step, shifted, needs more than 32
    // bits.
    const int64_t dc = int64_t{coefficients[0]} * quant[0];
    const int64_t shifted = ((dc << kPass1Bits) + (1 << (kPass1Bits + 2))) >> (kPass1Bits + 3);
    const int64_t value = shifted + 128 < 0 ? 0 : shifted + 128 > 255 ? 255 : shifted + 128;
    const __m128i samples = _mm_set1_epi8(static_cast<char>(value));
    for (int row = 0; row < 8; ++row) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + row * stride), samples);
}

}  // namespace

void inverseDctRowAvx2(int16_t* blocks, const uint8_t* hasAc, int count, const CDequantTable& table, uint8_t* out,
                       ptrdiff_t stride, bool clear)
{
    const uint16_t* quant = table.prepared;
    const Limits limits = loadLimits(table);
    const __m256i zero = _mm256_setzero_si256();
    for (int i = 0; i < count; ++i, blocks += 64, out += 8) {
        if (hasAc[i] == 0) {
            inverseDctDcOnly(blocks, quant, out, stride);
            if (clear) blocks[0] = 0;
            continue;
        }
        switch (roadOf(blocks, limits)) {
        case Road::corner: inverseDctCorner(blocks, quant, out, stride); break;
        case Road::full: inverseDctFull(blocks, quant, out, stride); break;
        case Road::plain: inverseDctPlain(blocks, quant, out, stride); break;
        }
        if (clear) {
            for (int part = 0; part < 4; ++part)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(blocks + 16 * part), zero);
        }
    }
}

}  // namespace pictor::simd
