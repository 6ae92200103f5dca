// The plain row up-samplers. The rounding alternates between the two output
// samples of each input sample so that neither direction is favoured.
#include "Upsampling.h"

namespace pictor {

void UpsampleRowH2V1(const uint8_t* in, int n, uint8_t* out)
{
    for (int i = 0; i < n; ++i) {
        const int nearer = in[i] * 3;
        out[2 * i] = static_cast<uint8_t>((nearer + in[i - 1] + 1) >> 2);
        out[2 * i + 1] = static_cast<uint8_t>((nearer + in[i + 1] + 2) >> 2);
    }
}

void UpsampleRowH2V2(const uint8_t* near, const uint8_t* far, int n, uint8_t* out)
{
    // Column sums: the vertical interpolation, scaled by 4.
    int previous = near[-1] * 3 + far[-1];
    int current = near[0] * 3 + far[0];
    for (int i = 0; i < n; ++i) {
        const int next = near[i + 1] * 3 + far[i + 1];
        out[2 * i] = static_cast<uint8_t>((current * 3 + previous + 8) >> 4);
        out[2 * i + 1] = static_cast<uint8_t>((current * 3 + next + 7) >> 4);
        previous = current;
        current = next;
    }
}

void UpsampleRowByRepetition(const uint8_t* in, int n, uint8_t* out)
{
    for (int i = 0; i < n; ++i) {
        out[2 * i] = in[i];
        out[2 * i + 1] = in[i];
    }
}

}  // namespace pictor
