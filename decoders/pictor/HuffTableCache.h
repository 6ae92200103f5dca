// Built Huffman tables kept by each thread for its next pictures: a recorder
// writes the same tables into every picture, and building the look-ups of a
// table costs more than decoding the first rows of a small picture.
#pragma once

#include <cstdint>
#include <memory>

#include "HuffDecodeTable.h"

namespace pictor {

// The table a DHT segment defines, built as CHuffDecodeTable::Init builds it
// and shared with the thread's cache; null when Init fails.
std::shared_ptr<const CHuffDecodeTable> builtHuffTable(int tableId, int tableClass, const uint8_t (&bits)[16],
                                                       const uint8_t (&values)[256], bool allowSimd);

}  // namespace pictor
