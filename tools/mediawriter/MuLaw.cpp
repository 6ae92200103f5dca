/*
 * Converts 16-bit linear samples to mu-law bytes, builds sine tones from them, and maps a
 * recording format and audio rate code to a playback rate.
 */
#include "tools/mediawriter/MuLaw.h"

#include <cmath>
#include <numbers>

namespace mediawriter {

uint8_t muLawFromLinear(int16_t sample) {
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    if (value < 0) value = -value;
    if (value > kClip) value = kClip;
    // Example: sample 0 becomes 132; no bit from 14 down to 8 is set, so exponent 0, mantissa (132
    // >> 3) & 15 = 0, and the inverted byte is 0xFF.
    value += kBias;
    int exponent = 7;
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

std::vector<uint8_t> muLawTone(uint64_t firstSample, size_t count, uint32_t sampleRate, double toneHz) {
    std::vector<uint8_t> bytes(count);
    const double step = 2.0 * std::numbers::pi * toneHz / sampleRate;
    for (size_t i = 0; i < count; ++i) {
        // The phase comes from the absolute sample number, so a tone split over calls has no seam;
        // fmod keeps the sine's argument small.
        const double phase = std::fmod(double(firstSample + i) * step, 2.0 * std::numbers::pi);
        bytes[i] = muLawFromLinear(static_cast<int16_t>(std::lround(12000.0 * std::sin(phase))));
    }
    return bytes;
}

uint32_t audioSampleRateFor(uint8_t recordFormat, uint8_t audioRateCode) {
    if (recordFormat < 2 || recordFormat > 4) return 7300;
    return audioRateCode == 2 ? 21150 : 10725;
}

}  // namespace mediawriter
