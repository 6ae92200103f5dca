// Huffman tables: canonical code generation from the code-length counts, and
// the look-up tables that let most symbols decode with a single index.
#include "HuffDecodeTable.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "ResultCode.h"
#include "simd/Simd.h"

namespace pictor {

namespace {

// A value of size bits as the stream sends it: a leading 0 bit means the
// value is negative.
int32_t extendValue(uint32_t bits, int size)
{
    const int32_t value = static_cast<int32_t>(bits);
    return bits < (1u << (size - 1)) ? value - (1 << size) + 1 : value;
}

int32_t wholeEntry(int32_t value, int run, int bitsUsed)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) << 16) | (run << 8) | bitsUsed;
}

}  // namespace

// The look-ahead indices that begin with the code: the code's entry in
// symbolLookup, and in fastLookup the code with each value it may carry, or
// the code alone.
void CHuffDecodeTable::enterCode(int32_t code, int length, uint8_t symbol)
{
    const int spare = kLookaheadBits - length;
    const int first = code << spare;
    std::fill_n(symbolLookup + first, 1 << spare, static_cast<uint16_t>((length << 8) | symbol));
    int run = 0;
    int size = symbol;
    if (tableClass != 0) {
        run = symbol >> 4;
        size = symbol & 0x0F;
        if (size == 0) {
            // The end of the block and a run of 16 zeros; end-of-band runs
            // of progressive scans are taken apart by the caller.
            if (symbol == 0x00 || symbol == 0xF0) {
                std::fill_n(fastLookup + first, 1 << spare, wholeEntry(0, symbol == 0 ? kEndOfBlockRun : 15, length));
            }
            return;
        }
    } else if (size > 15) {
        // No 8-bit picture has such a DC difference.
        return;
    }
    if (size > spare) {
        std::fill_n(fastLookup + first, 1 << spare, (size << 16) | (run << 8) | kNotWhole | length);
        return;
    }
    // Each value the code may carry, and behind it the bits of the next
    // symbol.
    const int following = spare - size;
    for (uint32_t bits = 0; bits < (1u << size); ++bits) {
        const int32_t value = size != 0 ? extendValue(bits, size) : 0;
        std::fill_n(fastLookup + first + (bits << following), 1 << following, wholeEntry(value, run, length + size));
    }
}

// A whole entry of u bits fills the 2^(10 - u) look-ahead indices that begin
// with its bits, and behind it index t of them holds the next symbol as the
// look-ahead index t << u begins: every 2^u-th entry of fastLookup, which
// are gathered for each u first so that each run of indices reads them one
// after another.
void CHuffDecodeTable::pairSymbolsPlain()
{
    // Every 2^u-th entry for u = 1 to 9, one after the other, each taken as
    // every other one of the 2^(u - 1)-th.
    int32_t sampled[kLookaheadSize];
    int sampledAt[kLookaheadBits] = {};
    const int32_t* previous = fastLookup;
    int at = 0;
    for (int u = 1; u < kLookaheadBits; ++u) {
        sampledAt[u] = at;
        const int count = kLookaheadSize >> u;
        for (int t = 0; t < count; ++t) sampled[at + t] = previous[2 * t];
        previous = sampled + at;
        at += count;
    }

    constexpr uint32_t kAlone = 0xFFu << 8;  // run -1, no bits
    constexpr uint32_t kSecondEndsBlock = 64u << 8;
    int index = 0;
    while (index < kLookaheadSize) {
        const int32_t first = fastLookup[index];
        const uint32_t low = static_cast<uint32_t>(first);
        const uint64_t alone = (uint64_t{(low & 0xFFFF0000u) | kAlone} << 32) | low;
        const int used = first & 0x0F;
        // Nothing follows the end of the block within it, and a whole entry
        // of the full look-ahead leaves no room.
        if ((first & kNotWhole) != 0 || ((first >> 8) & 0xFF) == kEndOfBlockRun || used == kLookaheadBits) {
            pairLookup[index++] = alone;
            continue;
        }
        const uint32_t spare = static_cast<uint32_t>(kLookaheadBits - used);
        const int32_t* next = sampled + sampledAt[used];
        const uint32_t pairedLow = (low & ~0xFFu) | static_cast<uint32_t>(used);
        for (uint32_t t = 0; t < (1u << spare); ++t) {
            const uint32_t entry = static_cast<uint32_t>(next[t]);
            const uint32_t nextUsed = entry & 0xFF;
            const uint32_t nextRun = entry & 0xFF00;
            const uint32_t high =
                (entry & 0xFFFF00FFu) | (nextRun == (kEndOfBlockRun << 8) ? kSecondEndsBlock : nextRun);
            const uint64_t paired = (uint64_t{high} << 32) | (pairedLow + nextUsed);
            // An entry that is not whole has more bits than any look-up.
            pairLookup[index + t] = nextUsed <= spare ? paired : alone;
        }
        index += 1 << spare;
    }
}

int32_t CHuffDecodeTable::Init(int tableId, int classOfTable, const uint8_t (&bits)[16],
                               const uint8_t (&values)[256], bool allowSimd)
{
    id = tableId & 0x0F;
    tableClass = classOfTable & 0x0F;
    std::memcpy(BITS, bits, sizeof(BITS));
    std::memcpy(HUFFVAL, values, sizeof(HUFFVAL));
    std::fill(std::begin(symbolLookup), std::end(symbolLookup), uint16_t{0});
    std::fill(std::begin(fastLookup), std::end(fastLookup), kNotWhole);

    int32_t code = 0;
    int symbolIndex = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = BITS[length - 1];
        // A code of all one bits is never sent, so the codes of each length
        // must leave it free; more codes mean the counts are corrupt.
        if (code + count >= (1 << length)) return kInternalFailure;
        if (count == 0) {
            maxCode[length] = -1;
            valueOffset[length] = 0;
        } else {
            valueOffset[length] = symbolIndex - code;
            for (int i = 0; i < count; ++i, ++code, ++symbolIndex) {
                if (symbolIndex >= 256) return kInternalFailure;
                if (length <= kLookaheadBits) enterCode(code, length, HUFFVAL[symbolIndex]);
            }
            maxCode[length] = code - 1;
        }
        code <<= 1;
    }
    maxCode[0] = -1;
    valueOffset[0] = 0;
    if (tableClass != 0) {
        if (allowSimd && simd::hasAvx2()) {
            simd::pairSymbolsAvx2(fastLookup, pairLookup);
        } else {
            pairSymbolsPlain();
        }
    }
    return kOk;
}

}  // namespace pictor
