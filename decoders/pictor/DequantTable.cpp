// Quantisation tables: reordering the sent entries for the inverse transform.
#include "DequantTable.h"

#include <cstring>

#include "ResultCode.h"
#include "ZigZag.h"

namespace pictor {

int32_t CDequantTable::Init(uint8_t tableByte, const uint16_t (&entries)[64])
{
    id = tableByte & 0x0F;
    std::memcpy(raw, entries, sizeof(raw));
    for (int k = 0; k < 64; ++k) prepared[kNaturalOrder[k]] = raw[k];
    return kOk;
}

}  // namespace pictor
