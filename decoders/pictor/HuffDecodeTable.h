// One Huffman table as a DHT segment defines it, with the lookup tables that
// turn the next bits of the stream into a symbol.
#pragma once

#include <cstdint>

namespace pictor {

class CHuffDecodeTable {
public:
    static constexpr int kLookaheadBits = 10;
    static constexpr int kLookaheadSize = 1 << kLookaheadBits;
    // Run value of an AC fastLookup entry that stands for the end of the block.
    static constexpr int kEndOfBlockRun = 0x80;
    // Set in the low byte of a fastLookup entry that does not hold the whole
    // symbol and value.
    static constexpr int32_t kNotWhole = 0x80;

    // Builds the decode tables from the 16 code-length counts and the symbols
    // in order of increasing code length, with the vector routine where
    // allowed and available (the tables come out the same). Returns
    // kInternalFailure when the counts describe more codes than their
    // lengths can hold. Every entry of the tables is written.
    int32_t Init(int tableId, int classOfTable, const uint8_t (&bits)[16], const uint8_t (&values)[256],
                 bool allowSimd = true);

    int id = 0;
    int tableClass = 0;
    uint8_t BITS[16];
    uint8_t HUFFVAL[256];

    // Indexed by the next kLookaheadBits bits: code length << 8 | symbol, or 0
    // when the code is longer than the look-ahead.
    uint16_t symbolLookup[kLookaheadSize];
    // Indexed likewise. When a code and the value bits behind it fit in the
    // look-ahead, the whole of it: for AC tables value << 16 | run << 8 | bits
    // used (end of block: run kEndOfBlockRun; a run of 16 zeros: run 15 with
    // value 0), for DC tables the difference << 16 | bits used. When only the
    // code fits: the value's size << 16 | run << 8 | kNotWhole | code length.
    // When not even the code fits, or the symbol is one the caller takes apart
    // itself (AC end-of-band runs, DC sizes above 15): kNotWhole alone.
    int32_t fastLookup[kLookaheadSize];
    // AC tables, for sequential blocks: two symbols at once where the first
    // is whole and the next one's code and value fit in the look-ahead
    // behind it. The low half is the first's fastLookup entry with the bits
    // of both in its low byte; the high half is the second's value << 16 |
    // run << 8 | its own bits, the end of block as run 64. Where no second
    // symbol fits, the low half is the fastLookup entry and the high half
    // has run -1, the first's value and no bits: storing it again changes
    // nothing.
    uint64_t pairLookup[kLookaheadSize];
    // Longer codes: the largest code of each length (-1 when there is none)
    // and the offset that turns a code of that length into a HUFFVAL index.
    int32_t maxCode[17];
    int32_t valueOffset[17];

private:
    void enterCode(int32_t code, int length, uint8_t symbol);
    void pairSymbolsPlain();
};

}  // namespace pictor
