// What an MPEG-4 block carries for the telemetry besides its frames: where its
// text GPS part lies (the telemetry reads the text) and the vehicle signal
// bits of its first sector.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace shell {

struct Mpeg4GpsPart {
    uint32_t offsetBytes = 0;  // from the block's start
    uint16_t lengthBytes = 0;

    // The sectors to read for the part, from the block's sector onwards.
    uint32_t firstSector() const { return offsetBytes / 512; }
    uint32_t sectorCount() const { return (uint32_t(lengthBytes) + 511) / 512 + 1; }
};

// None when the block has no text GPS part (offset 0) or its first sector is too short.
std::optional<Mpeg4GpsPart> mpeg4GpsPart(std::span<const uint8_t> firstSector);

// The signal bits folded into one nibble: the OR of the block's vehicle signal
// bytes, its two halves ORed.
uint8_t mpeg4SignalBits(std::span<const uint8_t> firstSector);

}  // namespace shell
