// The pair look-up of a Huffman table in AVX2: eight look-ahead indices at a
// time, the entry behind each gathered from the single-symbol look-up.
#include <immintrin.h>

#include "../HuffDecodeTable.h"
#include "Simd.h"

namespace pictor::simd {

void pairSymbolsAvx2(const int32_t* fastLookup, uint64_t* pairLookup)
{
    constexpr int kSize = CHuffDecodeTable::kLookaheadSize;
    const __m256i notWhole = _mm256_set1_epi32(CHuffDecodeTable::kNotWhole);
    const __m256i lowNibble = _mm256_set1_epi32(0x0F);
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    const __m256i runByte = _mm256_set1_epi32(0xFF00);
    const __m256i valueHalf = _mm256_set1_epi32(static_cast<int32_t>(0xFFFF0000u));
    const __m256i endOfBlock = _mm256_set1_epi32(CHuffDecodeTable::kEndOfBlockRun << 8);
    const __m256i secondEndsBlock = _mm256_set1_epi32(64 << 8);
    const __m256i alone = _mm256_set1_epi32(0xFF00);
    const __m256i indexMask = _mm256_set1_epi32(kSize - 1);
    const __m256i beyondLookahead = _mm256_set1_epi32(CHuffDecodeTable::kLookaheadBits + 1);
    __m256i index = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < kSize; i += 8, index = _mm256_add_epi32(index, _mm256_set1_epi32(8))) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fastLookup + i));
        // A whole entry's bits fit in the low nibble; for the others the
        // index behind is of no use but still within the table.
        const __m256i used = _mm256_and_si256(first, lowNibble);
        const __m256i behind = _mm256_and_si256(_mm256_sllv_epi32(index, used), indexMask);
        const __m256i next = _mm256_i32gather_epi32(fastLookup, behind, 4);
        const __m256i bothUsed = _mm256_add_epi32(used, _mm256_and_si256(next, lowByte));
        // Paired: the first is whole and does not end the block, and the next
        // is whole within the bits left (an entry that is not whole has more
        // bits than any look-up).
        const __m256i firstNotWhole = _mm256_cmpeq_epi32(_mm256_and_si256(first, notWhole), notWhole);
        const __m256i firstEndsBlock = _mm256_cmpeq_epi32(_mm256_and_si256(first, runByte), endOfBlock);
        const __m256i fits = _mm256_cmpgt_epi32(beyondLookahead, bothUsed);
        const __m256i paired = _mm256_andnot_si256(_mm256_or_si256(firstNotWhole, firstEndsBlock), fits);
        const __m256i pairedLow = _mm256_or_si256(_mm256_andnot_si256(lowByte, first), bothUsed);
        const __m256i low = _mm256_blendv_epi8(first, pairedLow, paired);
        const __m256i nextRun = _mm256_and_si256(next, runByte);
        const __m256i secondRun =
            _mm256_blendv_epi8(nextRun, secondEndsBlock, _mm256_cmpeq_epi32(nextRun, endOfBlock));
        const __m256i pairedHigh = _mm256_or_si256(_mm256_andnot_si256(runByte, next), secondRun);
        const __m256i aloneHigh = _mm256_or_si256(_mm256_and_si256(first, valueHalf), alone);
        const __m256i high = _mm256_blendv_epi8(aloneHigh, pairedHigh, paired);
        // Entries 0, 1 | 4, 5 and 2, 3 | 6, 7.
        const __m256i lowerPairs = _mm256_unpacklo_epi32(low, high);
        const __m256i upperPairs = _mm256_unpackhi_epi32(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairLookup + i),
                            _mm256_permute2x128_si256(lowerPairs, upperPairs, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairLookup + i + 4),
                            _mm256_permute2x128_si256(lowerPairs, upperPairs, 0x31));
    }
}

}  // namespace pictor::simd
