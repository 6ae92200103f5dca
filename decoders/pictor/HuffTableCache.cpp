// The last few tables each thread built, looked up by what their segment
// said.
#include "HuffTableCache.h"

#include <cstring>

#include "ResultCode.h"

namespace pictor {

namespace {

struct CachedTable {
    int tableId = -1;
    int tableClass = 0;
    bool allowSimd = false;
    uint8_t bits[16] = {};
    uint8_t values[256] = {};
    std::shared_ptr<const CHuffDecodeTable> table;

    bool holds(int id, int tableClassWanted, const uint8_t (&bitsWanted)[16], const uint8_t (&valuesWanted)[256],
               bool simdWanted) const
    {
        return table && tableId == id && tableClass == tableClassWanted && allowSimd == simdWanted &&
               std::memcmp(bits, bitsWanted, sizeof(bits)) == 0 &&
               std::memcmp(values, valuesWanted, sizeof(values)) == 0;
    }
};

// A picture has up to four tables of each class; the usual two of each of a
// recorder's pictures stay.
constexpr int kKept = 8;

thread_local CachedTable cached[kKept];
thread_local int nextSlot = 0;

}  // namespace

std::shared_ptr<const CHuffDecodeTable> builtHuffTable(int tableId, int tableClass, const uint8_t (&bits)[16],
                                                       const uint8_t (&values)[256], bool allowSimd)
{
    for (const CachedTable& slot : cached) {
        if (slot.holds(tableId, tableClass, bits, values, allowSimd)) return slot.table;
    }
    // Init writes every entry: the table needs no clearing first.
    std::shared_ptr<CHuffDecodeTable> table(new CHuffDecodeTable);
    if (table->Init(tableId, tableClass, bits, values, allowSimd) != kOk) return nullptr;
    CachedTable& slot = cached[nextSlot];
    nextSlot = (nextSlot + 1) % kKept;
    slot.tableId = tableId;
    slot.tableClass = tableClass;
    slot.allowSimd = allowSimd;
    std::memcpy(slot.bits, bits, sizeof(slot.bits));
    std::memcpy(slot.values, values, sizeof(slot.values));
    slot.table = table;
    return table;
}

}  // namespace pictor
