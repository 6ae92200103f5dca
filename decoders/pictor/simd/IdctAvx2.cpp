// The accurate inverse DCT in AVX2. Both passes multiply pairs of 16-bit
// inputs by pairs of constants, the butterfly's multiplications folded
// together, and sum the products in 32 bits: each output is the sum of its
// even inputs' part and its odd inputs' part, and its mirror their
// difference. The first pass runs down the columns of dequantised
// coefficients, the second along the rows the first one gives, packed back
// to 16 bits and regrouped so that each 32-bit lane holds one row's pair of
// inputs. The coefficients' columns lie in each row in the order in which
// the passes pair them (ZigZag.h), so that packing the first pass's rows
// brings the pairs together; the samples are interleaved into rows as they
// are packed into bytes.
// Blocks whose coefficients all lie in the upper left 4 x 4 corner, most
// blocks of most pictures, take a shorter road. The 16-bit products, the
// 16-bit values handed from one pass to the next and the 32-bit sums are
// exact only for coefficients within the bound of ExactRange.h; a block with
// any coefficient beyond it goes to the plain routine, so that every
// processor shows the same samples.
#include <immintrin.h>

#include "../IdctButterfly.h"
#include "../InverseDct.h"
#include "ExactRange.h"
#include "Simd.h"

namespace pictor::simd {

namespace {

using namespace idct;

// The constants of both passes, from the butterfly itself: output k (0 to 3)
// is its even inputs' part plus its odd inputs' part, output 7 - k the part
// minus the other, and each part is two products of pairs of inputs: the
// weights of inputs 0 and 2, 1 and 3, 4 and 6, 5 and 7.
struct PairWeights {
    int32_t pair[4][4][2] = {};
};

constexpr int kPairedInputs[4][2] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}};

constexpr void transformOfUnits(exact_range::Weights (&outputs)[8])
{
    exact_range::Weights unit[8];
    for (int k = 0; k < 8; ++k) unit[k].w[k] = 1;
    butterfly(unit, outputs);
}

constexpr PairWeights pairWeights()
{
    exact_range::Weights outputs[8];
    transformOfUnits(outputs);
    PairWeights weights;
    for (int k = 0; k < 4; ++k) {
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < 2; ++i) weights.pair[k][p][i] = static_cast<int32_t>(outputs[k].w[kPairedInputs[p][i]]);
        }
    }
    return weights;
}
constexpr PairWeights kWeights = pairWeights();

// Output 7 - k weighs the even inputs as output k does and the odd ones
// negated, and every weight fits a 16-bit multiplier.
constexpr bool pairWeightsHold()
{
    exact_range::Weights outputs[8];
    transformOfUnits(outputs);
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 8; ++j) {
            const int64_t mirrored = j % 2 == 0 ? outputs[k].w[j] : -outputs[k].w[j];
            if (outputs[7 - k].w[j] != mirrored) return false;
            if (outputs[k].w[j] < -32768 || outputs[k].w[j] > 32767) return false;
        }
    }
    return true;
}
static_assert(pairWeightsHold());

constexpr int32_t packedPair(const int32_t (&pair)[2])
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(pair[0])) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(pair[1])) << 16));
}

// A pair of constants for every 32-bit lane, for _mm256_madd_epi16.
inline __m256i pairs(const int32_t (&pair)[2]) { return _mm256_set1_epi32(packedPair(pair)); }

// Different pairs in the two 128-bit halves.
inline __m256i pairs(const int32_t (&low)[2], const int32_t (&high)[2])
{
    const int32_t l = packedPair(low);
    const int32_t h = packedPair(high);
    return _mm256_setr_epi32(l, l, l, l, h, h, h, h);
}

inline __m256i multiplyPairs(__m256i interleaved, __m256i constants)
{
    return _mm256_madd_epi16(interleaved, constants);
}

// The inputs of a pass: for each of the eight transforms it runs side by
// side, one lane holding its pair of inputs 0 and 2, one 1 and 3, one 4 and
// 6 and one 5 and 7, as 16-bit values.
struct PairedInputs {
    __m256i in02;
    __m256i in13;
    __m256i in46;
    __m256i in57;
};

// Outputs k and 7 - k of a pass, descaled by Shift, for inputs 4 to 7 that
// may be non-zero (Upper) or are all zero.
template <int K, int Shift, bool Upper>
[[gnu::always_inline]] inline void transformPair(const PairedInputs& in, __m256i (&out)[8])
{
    const auto& w = kWeights.pair[K];
    __m256i even = _mm256_add_epi32(multiplyPairs(in.in02, pairs(w[0])), _mm256_set1_epi32(1 << (Shift - 1)));
    __m256i odd = multiplyPairs(in.in13, pairs(w[1]));
    if constexpr (Upper) {
        even = _mm256_add_epi32(even, multiplyPairs(in.in46, pairs(w[2])));
        odd = _mm256_add_epi32(odd, multiplyPairs(in.in57, pairs(w[3])));
    }
    out[K] = _mm256_srai_epi32(_mm256_add_epi32(even, odd), Shift);
    out[7 - K] = _mm256_srai_epi32(_mm256_sub_epi32(even, odd), Shift);
}

template <int Shift, bool Upper>
[[gnu::always_inline]] inline void transform(const PairedInputs& in, __m256i (&out)[8])
{
    transformPair<0, Shift, Upper>(in, out);
    transformPair<1, Shift, Upper>(in, out);
    transformPair<2, Shift, Upper>(in, out);
    transformPair<3, Shift, Upper>(in, out);
}

// Eight columns of samples, each a vector of eight rows (before the shift by
// 128), to the block's rows of bytes, clamped as the plain routine does.
// rowOf[p] is the row that lane p of the columns holds.
[[gnu::always_inline]] inline void storeColumns(const __m256i (&column)[8], const int (&rowOf)[8], uint8_t* out,
                                                ptrdiff_t stride)
{
    const __m256i centre = _mm256_set1_epi16(128);
    // Each 128-bit half holds lanes 0-3 (low half) or 4-7 (high half) of two
    // columns.
    const __m256i c04 = _mm256_adds_epi16(_mm256_packs_epi32(column[0], column[4]), centre);
    const __m256i c15 = _mm256_adds_epi16(_mm256_packs_epi32(column[1], column[5]), centre);
    const __m256i c26 = _mm256_adds_epi16(_mm256_packs_epi32(column[2], column[6]), centre);
    const __m256i c37 = _mm256_adds_epi16(_mm256_packs_epi32(column[3], column[7]), centre);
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

// Rows r and r + 1 of the dequantised coefficients, 16 bits each (the low
// half of each product, exact within the table's limits).
inline __m256i dequantisedRows(const int16_t* coefficients, const uint16_t* quant, int row)
{
    return _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(coefficients + row * 8)),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(quant + row * 8)));
}

// The first pass's pairs of rows 0 and 2 (low half) and 1 and 3 (high half)
// from rows 0 and 1 and rows 2 and 3, or of rows 4 and 6 and 5 and 7 from
// the four below: the lanes of its lower half columns 0-3, those of its
// upper half columns 4-7 (in the block's column order).
inline void pairRows(__m256i rows01, __m256i rows23, __m256i& even, __m256i& odd)
{
    const __m256i left = _mm256_unpacklo_epi16(rows01, rows23);
    const __m256i right = _mm256_unpackhi_epi16(rows01, rows23);
    even = _mm256_permute2x128_si256(left, right, 0x20);
    odd = _mm256_permute2x128_si256(left, right, 0x31);
}

// Columns 0-3 of rows 0-3 only: the first pass on four columns of four
// coefficients, two output rows to a vector; the second on the eight rows
// with four inputs each.
[[gnu::always_inline]] inline void inverseDctCorner(const int16_t* coefficients, const uint16_t* quant, uint8_t* out,
                                                    ptrdiff_t stride)
{
    // Rows 0 and 2 and rows 1 and 3 of columns 0-3, paired, in both halves.
    const __m256i left = _mm256_unpacklo_epi16(dequantisedRows(coefficients, quant, 0),
                                               dequantisedRows(coefficients, quant, 2));
    const __m256i even = _mm256_permute2x128_si256(left, left, 0x00);
    const __m256i odd = _mm256_permute2x128_si256(left, left, 0x11);
    const auto& w = kWeights.pair;
    // Even parts of output rows 0 | 1 and 3 | 2, odd parts likewise.
    const __m256i rounding = _mm256_set1_epi32(1 << (kPass1Shift - 1));
    const __m256i even01 = _mm256_add_epi32(multiplyPairs(even, pairs(w[0][0], w[1][0])), rounding);
    const __m256i even32 = _mm256_add_epi32(multiplyPairs(even, pairs(w[3][0], w[2][0])), rounding);
    const __m256i odd01 = multiplyPairs(odd, pairs(w[0][1], w[1][1]));
    const __m256i odd32 = multiplyPairs(odd, pairs(w[3][1], w[2][1]));
    // Output rows, two to a vector: 0 | 1, 3 | 2, 7 | 6, 4 | 5.
    const __m256i rows01 = _mm256_srai_epi32(_mm256_add_epi32(even01, odd01), kPass1Shift);
    const __m256i rows76 = _mm256_srai_epi32(_mm256_sub_epi32(even01, odd01), kPass1Shift);
    const __m256i rows32 = _mm256_srai_epi32(_mm256_add_epi32(even32, odd32), kPass1Shift);
    const __m256i rows45 = _mm256_srai_epi32(_mm256_sub_epi32(even32, odd32), kPass1Shift);
    // Packed, a vector holds the pairs of two rows: 0 | 1 and 3 | 2 in one,
    // 7 | 6 and 4 | 5 in the other (the columns lie in the order 0, 2, 1,
    // 3); regrouped, the lanes hold the rows 0, 3, 7, 4, 1, 2, 6, 5.
    constexpr int kPairsFirst = _MM_SHUFFLE(3, 1, 2, 0);
    const __m256i upper = _mm256_shuffle_epi32(_mm256_packs_epi32(rows01, rows32), kPairsFirst);
    const __m256i lower = _mm256_shuffle_epi32(_mm256_packs_epi32(rows76, rows45), kPairsFirst);
    const PairedInputs paired{_mm256_unpacklo_epi64(upper, lower), _mm256_unpackhi_epi64(upper, lower), {}, {}};
    __m256i result[8];
    transform<kPass2Shift, false>(paired, result);
    constexpr int kRowOf[8] = {0, 3, 7, 4, 1, 2, 6, 5};
    storeColumns(result, kRowOf, out, stride);
}

// Every coefficient may be non-zero.
[[gnu::always_inline]] inline void inverseDctFull(const int16_t* coefficients, const uint16_t* quant, uint8_t* out,
                                                  ptrdiff_t stride)
{
    PairedInputs columns;
    pairRows(dequantisedRows(coefficients, quant, 0), dequantisedRows(coefficients, quant, 2), columns.in02,
             columns.in13);
    pairRows(dequantisedRows(coefficients, quant, 4), dequantisedRows(coefficients, quant, 6), columns.in46,
             columns.in57);
    __m256i rows[8];
    transform<kPass1Shift, true>(columns, rows);
    // Packed, a vector holds the pairs of two rows, those of inputs 0 and 2
    // and 1 and 3 in its low half, 4 and 6 and 5 and 7 in its high half (the
    // columns lie in the order 0, 2, 1, 3, 4, 6, 5, 7); two interleaves and
    // a swap of halves bring each kind of pair together, the lanes holding
    // the rows 0, 2, 4, 6, 1, 3, 5, 7.
    const __m256i rows01 = _mm256_packs_epi32(rows[0], rows[1]);
    const __m256i rows23 = _mm256_packs_epi32(rows[2], rows[3]);
    const __m256i rows45 = _mm256_packs_epi32(rows[4], rows[5]);
    const __m256i rows67 = _mm256_packs_epi32(rows[6], rows[7]);
    const __m256i evenRows = _mm256_unpacklo_epi32(rows01, rows23);
    const __m256i oddRows = _mm256_unpackhi_epi32(rows01, rows23);
    const __m256i evenRowsBelow = _mm256_unpacklo_epi32(rows45, rows67);
    const __m256i oddRowsBelow = _mm256_unpackhi_epi32(rows45, rows67);
    const __m256i even02 = _mm256_unpacklo_epi64(evenRows, evenRowsBelow);
    const __m256i even13 = _mm256_unpackhi_epi64(evenRows, evenRowsBelow);
    const __m256i odd02 = _mm256_unpacklo_epi64(oddRows, oddRowsBelow);
    const __m256i odd13 = _mm256_unpackhi_epi64(oddRows, oddRowsBelow);
    const PairedInputs paired{_mm256_permute2x128_si256(even02, odd02, 0x20),
                              _mm256_permute2x128_si256(even13, odd13, 0x20),
                              _mm256_permute2x128_si256(even02, odd02, 0x31),
                              _mm256_permute2x128_si256(even13, odd13, 0x31)};
    __m256i result[8];
    transform<kPass2Shift, true>(paired, result);
    constexpr int kRowOf[8] = {0, 2, 4, 6, 1, 3, 5, 7};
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
