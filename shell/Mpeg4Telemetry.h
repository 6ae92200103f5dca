// What an MPEG-4 block carries for the telemetry besides its frames: a text
// GPS part (its byte offset from the block's start at 192, its length at
// 196) and the vehicle signal bits in bytes 204 to 212 of its first sector.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace shell {

struct Mpeg4GpsPart {
    uint32_t offsetBytes = 0;  // from the block's start
    uint16_t lengthBytes = 0;

    // The sectors to read for the part, from the block's sector onwards.
    uint32_t firstSector() const { return offsetBytes / 512; }
    uint32_t sectorCount() const { return (uint32_t(lengthBytes) + 511) / 512 + 1; }
};

// The GpsText buffer of the telemetry holds 100 characters, the line feed included.
inline constexpr size_t kGpsTextCapacity = 100;

// None when the block has no text GPS part (offset 0) or its first sector is too short.
std::optional<Mpeg4GpsPart> mpeg4GpsPart(std::span<const uint8_t> firstSector);

// The text of the part in the sectors read for it: at the part's place two
// bytes that are skipped, a length byte (255: the length follows in two
// bytes, low byte first), then the text. The text ends at the sectors' end
// and at the buffer's room; a line feed follows it. None when the sectors do
// not reach the length field.
std::optional<std::string> mpeg4GpsText(std::span<const uint8_t> sectors, const Mpeg4GpsPart& part);

// The signal bits folded into one nibble: the OR of bytes 204..212, its two halves ORed.
uint8_t mpeg4SignalBits(std::span<const uint8_t> firstSector);

}  // namespace shell
