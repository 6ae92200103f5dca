// Huffman tables: canonical code generation from the code-length counts, and
// the look-up tables that let most symbols decode with a single index.
#include "HuffDecodeTable.h"

#include <cstring>

#include "ResultCode.h"

namespace pictor {

namespace {

// A value of size bits as the stream sends it: a leading 0 bit means the
// value is negative.
int32_t extendValue(uint32_t bits, int size)
{
    const int32_t value = static_cast<int32_t>(bits);
    return bits < (1u << (size - 1)) ? value - (1 << size) + 1 : value;
}

int32_t acLookupEntry(int symbol, int codeLength, int index)
{
    constexpr int kLookahead = CHuffDecodeTable::kLookaheadBits;
    const int run = symbol >> 4;
    const int size = symbol & 0x0F;
    if (symbol == 0x00) return (CHuffDecodeTable::kEndOfBlockRun << 8) | codeLength;
    if (symbol == 0xF0) return (15 << 8) | codeLength;
    if (size == 0 || codeLength + size > kLookahead) return 0;
    const uint32_t valueBits = (static_cast<uint32_t>(index) >> (kLookahead - codeLength - size)) & ((1u << size) - 1);
    const int32_t value = extendValue(valueBits, size);
    return static_cast<int32_t>(static_cast<uint32_t>(value) << 16) | (run << 8) | (codeLength + size);
}

int32_t dcLookupEntry(int size, int codeLength, int index)
{
    constexpr int kLookahead = CHuffDecodeTable::kLookaheadBits;
    if (size > 15 || codeLength + size > kLookahead) return 0;
    if (size == 0) return codeLength;
    const uint32_t valueBits = (static_cast<uint32_t>(index) >> (kLookahead - codeLength - size)) & ((1u << size) - 1);
    return static_cast<int32_t>(static_cast<uint32_t>(extendValue(valueBits, size)) << 16) | (codeLength + size);
}

}  // namespace

int32_t CHuffDecodeTable::Init(int tableId, int classOfTable, const uint8_t (&bits)[16],
                               const uint8_t (&values)[256])
{
    id = tableId & 0x0F;
    tableClass = classOfTable & 0x0F;
    std::memcpy(BITS, bits, sizeof(BITS));
    std::memcpy(HUFFVAL, values, sizeof(HUFFVAL));
    std::memset(symbolLookup, 0, sizeof(symbolLookup));
    std::memset(fastLookup, 0, sizeof(fastLookup));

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
                if (length > kLookaheadBits) continue;
                const int shift = kLookaheadBits - length;
                const int first = code << shift;
                const uint8_t symbol = HUFFVAL[symbolIndex];
                for (int fill = 0; fill < (1 << shift); ++fill) {
                    symbolLookup[first + fill] = static_cast<uint16_t>((length << 8) | symbol);
                    fastLookup[first + fill] = tableClass != 0 ? acLookupEntry(symbol, length, first + fill)
                                                               : dcLookupEntry(symbol, length, first + fill);
                }
            }
            maxCode[length] = code - 1;
        }
        code <<= 1;
    }
    maxCode[0] = -1;
    valueOffset[0] = 0;
    return kOk;
}

}  // namespace pictor
