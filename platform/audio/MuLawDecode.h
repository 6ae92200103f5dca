// G.711 mu-law to 16-bit linear samples, as the recorders store their sound.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace platform {

// The linear sample of every mu-law code.
const std::array<int16_t, 256>& muLawToLinearTable();

// Little-endian 16-bit samples, two bytes for each mu-law byte.
QByteArray decodeMuLaw(const QByteArray& muLaw);

}  // namespace platform
