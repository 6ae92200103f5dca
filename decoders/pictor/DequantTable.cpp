// Quantisation tables: reordering the sent entries for the inverse transform
// and the coefficient limits of its vector routine.
#include "DequantTable.h"

#include <cstring>

#include "ResultCode.h"
#include "ZigZag.h"
#include "simd/ExactRange.h"

namespace pictor {

int32_t CDequantTable::Init(uint8_t tableByte, const uint16_t (&entries)[64])
{
    id = tableByte & 0x0F;
    std::memcpy(raw, entries, sizeof(raw));
    for (int k = 0; k < 64; ++k) prepared[kBlockOrder.place[k]] = raw[k];
    for (int k = 0; k < 64; ++k) {
        // A step of 0 zeroes any coefficient; the limit then only has to
        // fit the 16-bit comparison.
        const int32_t step = prepared[k];
        vectorLimit[k] = static_cast<uint16_t>(step != 0 ? simd::kVectorIdctExactBound / step : INT16_MAX);
    }
    return kOk;
}

}  // namespace pictor
