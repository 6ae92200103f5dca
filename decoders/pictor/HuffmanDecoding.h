// Entropy decoding of 8 x 8 blocks: the sequential block (DC difference and
// AC run-lengths) and the four kinds of progressive scan (DC first and
// refinement, AC first and refinement with end-of-band runs). Every routine
// returns false when the stream holds a code that the table does not have or
// a run that leaves the block; the caller then treats the data as damaged.
#pragma once

#include <cstdint>

#include "BitReader.h"
#include "HuffDecodeTable.h"
#include "ZigZag.h"

namespace pictor {

// Decodes one symbol; -1 for a code the table does not have. Needs 16 bits
// in the reader.
inline int decodeSymbol(BitReader& reader, const CHuffDecodeTable& table)
{
    const uint16_t entry = table.symbolLookup[reader.peek(CHuffDecodeTable::kLookaheadBits)];
    if (entry != 0) {
        reader.skip(entry >> 8);
        return entry & 0xFF;
    }
    const uint32_t code16 = reader.peek(16);
    for (int length = CHuffDecodeTable::kLookaheadBits + 1; length <= 16; ++length) {
        const int32_t code = static_cast<int32_t>(code16 >> (16 - length));
        if (code <= table.maxCode[length]) {
            const int32_t index = table.valueOffset[length] + code;
            if (index < 0 || index > 255) return -1;
            reader.skip(length);
            return table.HUFFVAL[index];
        }
    }
    return -1;
}

// A DC difference: its size category then that many bits. Categories above
// 15 do not occur in 8-bit pictures and count as a bad code.
inline bool decodeDcDifference(BitReader& reader, const CHuffDecodeTable& table, int32_t& difference)
{
    // Most codes and their value bits come from one look-up of the bits a
    // look-up takes; the others take up to 32 bits.
    reader.ensure(CHuffDecodeTable::kLookaheadBits);
    const int32_t fast = table.fastLookup[reader.peek(CHuffDecodeTable::kLookaheadBits)];
    if ((fast & CHuffDecodeTable::kNotWhole) == 0) {
        reader.skip(fast & 0xFF);
        difference = fast >> 16;
        return true;
    }
    reader.ensure(32);
    int size;
    if (const int codeLength = fast & 0x0F; codeLength != 0) {
        reader.skip(codeLength);
        size = (fast >> 16) & 0x0F;
    } else {
        size = decodeSymbol(reader, table);
        if (size < 0 || size > 15) return false;
    }
    difference = size != 0 ? reader.takeValue(size) : 0;
    return true;
}

enum class BlockResult { bad, dcOnly, withAc };

// One block of a sequential scan into a zeroed block of 64 coefficients in
// the order of ZigZag.h. Says whether any AC coefficient was sent, so that
// the inverse transform can take its short cut without looking.
[[gnu::always_inline]] inline BlockResult decodeSequentialBlock(BitReader& reader, const CHuffDecodeTable& dcTable,
                                                                const CHuffDecodeTable& acTable, int16_t& predictor,
                                                                int16_t* block)
{
    int32_t difference;
    if (!decodeDcDifference(reader, dcTable, difference)) return BlockResult::bad;
    const int32_t dc = predictor + difference;
    predictor = static_cast<int16_t>(dc);
    block[0] = static_cast<int16_t>(dc);

    // k is the next coefficient to come; it passes 1 only when the block
    // carries AC coefficients. Most look-ups give two symbols with their
    // values (pairLookup), or one and a second that takes nothing.
    const uint64_t* pairLookup = acTable.pairLookup;
    int k = 1;
    do {
        reader.ensure(CHuffDecodeTable::kLookaheadBits);
        const BitReader::Mark before = reader.mark();
        const uint64_t pair = pairLookup[reader.peek(CHuffDecodeTable::kLookaheadBits)];
        const int32_t first = static_cast<int32_t>(pair);
        if ((first & CHuffDecodeTable::kNotWhole) == 0) {
            const int32_t second = static_cast<int32_t>(pair >> 32);
            reader.skip(first & 0xFF);
            const int at = k + ((first >> 8) & 0xFF);
            if (__builtin_expect(at >= 63, 0)) {
                // The first symbol closes the block: the second belongs to
                // the next one. Only the end of block and a run of zeros
                // carry no value; either may close the block, a value beyond
                // it is corrupt.
                reader.rewind(before, (first & 0xFF) - (second & 0xFF));
                if (at > 63) {
                    if ((first >> 16) != 0) return BlockResult::bad;
                    break;
                }
                block[kBlockOrder.place[63]] = static_cast<int16_t>(first >> 16);
                k = 64;
                break;
            }
            block[kBlockOrder.place[at]] = static_cast<int16_t>(first >> 16);
            const int secondAt = at + 1 + static_cast<int8_t>(second >> 8);
            if (__builtin_expect(secondAt > 63, 0)) {
                if ((second >> 16) != 0) return BlockResult::bad;
                k = at + 1;
                break;
            }
            block[kBlockOrder.place[secondAt]] = static_cast<int16_t>(second >> 16);
            k = secondAt + 1;
            continue;
        }
        // A code and its value bits take at most 32 bits.
        reader.ensure(32);
        int run;
        int size;
        if (const int codeLength = first & 0x0F; codeLength != 0) {
            reader.skip(codeLength);
            run = (first >> 8) & 0x0F;
            size = (first >> 16) & 0x0F;
        } else {
            const int symbol = decodeSymbol(reader, acTable);
            if (symbol < 0) return BlockResult::bad;
            run = symbol >> 4;
            size = symbol & 0x0F;
        }
        if (size == 0) {
            if (run != 15) break;
            k += 16;
            continue;
        }
        k += run;
        if (k > 63) return BlockResult::bad;
        block[kBlockOrder.place[k]] = static_cast<int16_t>(reader.takeValue(size));
        ++k;
    } while (k < 64);
    return k > 1 ? BlockResult::withAc : BlockResult::dcOnly;
}

// State that runs across the blocks of a progressive AC scan.
struct ProgressiveScanState {
    uint32_t endOfBandRun = 0;
};

inline int16_t shiftedValue(int32_t value, int al)
{
    return static_cast<int16_t>(static_cast<uint32_t>(value) << al);
}

inline bool decodeDcFirst(BitReader& reader, const CHuffDecodeTable& table, int16_t& predictor, int al,
                          int16_t* block)
{
    int32_t difference;
    if (!decodeDcDifference(reader, table, difference)) return false;
    const int32_t dc = predictor + difference;
    predictor = static_cast<int16_t>(dc);
    block[0] = shiftedValue(dc, al);
    return true;
}

// Reads the length of an end-of-band run of 2^r + r more bits blocks.
inline uint32_t decodeEndOfBandRun(BitReader& reader, int r)
{
    uint32_t run = 1u << r;
    if (r != 0) {
        reader.ensure(16);
        run += reader.take(r);
    }
    return run;
}

// The bits k..last (inclusive, both 0 to 63) of a block's coefficient mask.
inline uint64_t bandBits(int k, int last)
{
    return (~uint64_t{0} >> (63 - last)) & (~uint64_t{0} << k);
}

// Progressive AC scans keep, for every block, a mask of its non-zero AC
// coefficients in the order they are sent (bit k for the k-th). A
// refinement scan then finds the coefficients it must refine, and the zero
// ones a run passes over, from the mask instead of looking at all 63.
inline void storeCoefficient(int16_t* block, uint64_t& nonZero, int k, int16_t value)
{
    block[kBlockOrder.place[k]] = value;
    nonZero = (nonZero & ~(uint64_t{1} << k)) | (uint64_t{value != 0} << k);
}

inline bool decodeAcFirst(BitReader& reader, const CHuffDecodeTable& table, ProgressiveScanState& state, int ss,
                          int se, int al, int16_t* block, uint64_t& nonZero)
{
    if (state.endOfBandRun > 0) {
        --state.endOfBandRun;
        return true;
    }
    for (int k = ss; k <= se; ++k) {
        reader.ensure(32);
        // Most codes and their value bits come from one look-up, as in
        // sequential blocks; the first scan of a band finds its
        // coefficients zero, so a run of zeros may write its zero.
        const int32_t fast = table.fastLookup[reader.peek(CHuffDecodeTable::kLookaheadBits)];
        if ((fast & CHuffDecodeTable::kNotWhole) == 0) {
            reader.skip(fast & 0xFF);
            const int run = (fast >> 8) & 0xFF;
            if (run == CHuffDecodeTable::kEndOfBlockRun) break;
            k += run;
            if (k > se) return (fast >> 16) == 0;
            storeCoefficient(block, nonZero, k, shiftedValue(fast >> 16, al));
            continue;
        }
        const int symbol = decodeSymbol(reader, table);
        if (symbol < 0) return false;
        const int run = symbol >> 4;
        const int size = symbol & 0x0F;
        if (size != 0) {
            k += run;
            if (k > se) return false;
            storeCoefficient(block, nonZero, k, shiftedValue(reader.takeValue(size), al));
        } else if (run == 15) {
            k += 15;
        } else {
            state.endOfBandRun = decodeEndOfBandRun(reader, run) - 1;
            break;
        }
    }
    return true;
}

// Adds one correction bit to a coefficient that is already non-zero (it
// stays non-zero).
inline void refineNonZero(BitReader& reader, int16_t& coefficient, int al)
{
    reader.ensure(1);
    if (reader.takeBit() == 0) return;
    const int32_t bit = 1 << al;
    if ((coefficient & bit) != 0) return;
    coefficient = static_cast<int16_t>(coefficient >= 0 ? coefficient + bit : coefficient - bit);
}

// Refines, in order, the non-zero coefficients that the bits of toRefine
// name.
inline void refineEach(BitReader& reader, int16_t* block, uint64_t toRefine, int al)
{
    while (toRefine != 0) {
        refineNonZero(reader, block[kBlockOrder.place[__builtin_ctzll(toRefine)]], al);
        toRefine &= toRefine - 1;
    }
}

inline bool decodeAcRefine(BitReader& reader, const CHuffDecodeTable& table, ProgressiveScanState& state, int ss,
                           int se, int al, int16_t* block, uint64_t& nonZero)
{
    int k = ss;
    if (state.endOfBandRun == 0) {
        for (; k <= se; ++k) {
            reader.ensure(32);
            const int symbol = decodeSymbol(reader, table);
            if (symbol < 0) return false;
            const int run = symbol >> 4;
            const int size = symbol & 0x0F;
            int16_t newValue = 0;
            if (size != 0) {
                // Newly non-zero coefficients are always one bit at this
                // position; another size means the data is corrupt.
                if (size != 1) return false;
                reader.ensure(1);
                newValue = static_cast<int16_t>(reader.takeBit() ? (1 << al) : -(1 << al));
            } else if (run != 15) {
                state.endOfBandRun = decodeEndOfBandRun(reader, run);
                break;
            }
            // Pass over run zero coefficients, refining every non-zero one
            // on the way, and stop at the next zero one (or behind the band).
            uint64_t zeros = ~nonZero & bandBits(k, se);
            for (int skipped = 0; skipped < run && zeros != 0; ++skipped) zeros &= zeros - 1;
            const int stop = zeros != 0 ? __builtin_ctzll(zeros) : se + 1;
            if (stop > k) refineEach(reader, block, nonZero & bandBits(k, stop - 1), al);
            k = stop;
            if (newValue != 0) {
                if (k > se) return false;
                storeCoefficient(block, nonZero, k, newValue);
            }
        }
    }
    if (state.endOfBandRun > 0) {
        if (k <= se) refineEach(reader, block, nonZero & bandBits(k, se), al);
        --state.endOfBandRun;
    }
    return true;
}

}  // namespace pictor
