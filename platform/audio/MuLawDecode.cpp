/*
 * Decodes mu-law sound: a 256-entry table built at compile time from linearOf maps each code to
 * its 16-bit sample, and decodeMuLaw looks up every byte and writes the sample low byte first.
 */
#include "platform/audio/MuLawDecode.h"

namespace platform {
namespace {

// Codes are stored inverted; the exponent scales the biased mantissa.
constexpr int16_t linearOf(uint8_t code) {
    constexpr int kBias = 0x84;
    const int inverted = static_cast<uint8_t>(~code);
    const int exponent = (inverted >> 4) & 0x07;
    const int mantissa = inverted & 0x0F;
    // Code 0xFF inverts to 0, giving ((0+132)<<0)-132 = 0; code 0x00 inverts to 0xFF, giving
    // ((120+132)<<7)-132 = 32124, negated by the sign bit.
    const int magnitude = (((mantissa << 3) + kBias) << exponent) - kBias;
    return static_cast<int16_t>((inverted & 0x80) ? -magnitude : magnitude);
}

constexpr std::array<int16_t, 256> makeTable() {
    std::array<int16_t, 256> table{};
    for (int code = 0; code < 256; ++code) table[size_t(code)] = linearOf(static_cast<uint8_t>(code));
    return table;
}

constexpr std::array<int16_t, 256> kTable = makeTable();

}  // namespace

const std::array<int16_t, 256>& muLawToLinearTable() { return kTable; }

QByteArray decodeMuLaw(const QByteArray& muLaw) {
    QByteArray linear(muLaw.size() * 2, Qt::Uninitialized);
    char* out = linear.data();
    for (const char code : muLaw) {
        const auto sample = static_cast<uint16_t>(kTable[static_cast<uint8_t>(code)]);
        *out++ = static_cast<char>(sample & 0xFF);
        *out++ = static_cast<char>(sample >> 8);
    }
    return linear;
}

}  // namespace platform
