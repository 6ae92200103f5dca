// The plain inverse DCT, in 64-bit arithmetic so that no coefficient a stream
// can carry overflows it, and the DC-only short cut.
#include "InverseDct.h"

#include <algorithm>
#include <cstring>

#include "IdctButterfly.h"
#include "ZigZag.h"
#include "simd/Simd.h"

namespace pictor {

namespace {

// Rounds to nearest by adding half of the divisor before the arithmetic shift, so shift must be at
// least 1; for example value 12 with shift 3 gives (12 + 4) >> 3 = 2.
int64_t descale(int64_t value, int shift) { return (value + (int64_t{1} << (shift - 1))) >> shift; }

uint8_t toSample(int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>(value + 128, 0, 255)); }

}  // namespace

void inverseDctPlain(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride)
{
    // Column results stay scaled by 2^kPass1Bits: the butterfly scales by 2^kConstBits, and
    // descaling by kPass1Shift removes all but kPass1Bits of that.
    int64_t workspace[64];
    // Columns first: each column's eight coefficients, dequantised.
    for (int column = 0; column < 8; ++column) {
        int64_t in[8];
        int64_t result[8];
        for (int row = 0; row < 8; ++row) {
            const int place = blockPlace(row, column);
            in[row] = int64_t{coefficients[place]} * quant[place];
        }
        idct::butterfly(in, result);
        for (int row = 0; row < 8; ++row) workspace[row * 8 + column] = descale(result[row], idct::kPass1Shift);
    }
    // Then rows, into samples.
    for (int row = 0; row < 8; ++row) {
        int64_t in[8];
        int64_t result[8];
        for (int column = 0; column < 8; ++column) in[column] = workspace[row * 8 + column];
        idct::butterfly(in, result);
        uint8_t* samples = out + row * stride;
        // kPass2Shift removes both scales plus 3 more bits, the division by 8 that the two 8-point
        // passes together need.
        for (int column = 0; column < 8; ++column) samples[column] = toSample(descale(result[column], idct::kPass2Shift));
    }
}

void inverseDctDcOnly(const int16_t* coefficients, const uint16_t* quant, uint8_t* out, ptrdiff_t stride)
{
    const int64_t dc = int64_t{coefficients[0]} * quant[0];
    // Matches the full transform: dc 80 becomes 320, then (320 + 16) >> 5 = 10, the same as 80 / 8
    // through both passes.
    const uint8_t value = toSample(descale(dc << idct::kPass1Bits, idct::kPass1Bits + 3));
    for (int row = 0; row < 8; ++row) std::memset(out + row * stride, value, 8);
}

void inverseDctRowPlain(int16_t* blocks, const uint8_t* hasAc, int count, const CDequantTable& table, uint8_t* out,
                        ptrdiff_t stride, bool clear)
{
    const uint16_t* quant = table.prepared;
    for (int i = 0; i < count; ++i, blocks += 64, out += 8) {
        if (hasAc[i] == 0) {
            inverseDctDcOnly(blocks, quant, out, stride);
        } else {
            inverseDctPlain(blocks, quant, out, stride);
        }
        // Runs after the transform, which still reads the block.
        if (clear) std::memset(blocks, 0, 64 * sizeof(int16_t));
    }
}

InverseDctRowRoutine chooseInverseDctRow(bool allowSimd)
{
    // Falls back to the plain routine when vectors are disallowed or AVX2 is absent.
    if (allowSimd && simd::hasAvx2()) return simd::inverseDctRowAvx2;
    return inverseDctRowPlain;
}

}  // namespace pictor
