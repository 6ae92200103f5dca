/*
 * Reads an MPEG-4 block's first sector by the TMpeg4Block layout: where its GPS text lies, and its
 * vehicle signal bytes folded into one nibble.
 */
#include "shell/Mpeg4Telemetry.h"

#include <algorithm>

#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"

namespace shell {

std::optional<Mpeg4GpsPart> mpeg4GpsPart(std::span<const uint8_t> firstSector) {
    const records::ByteReader reader(firstSector);
    const auto offset = reader.field<&TMpeg4Block::GpsTextOffset>();
    const auto length = reader.field<&TMpeg4Block::GpsTextLength>();
    // A field the sector is too short to hold, or an offset of 0, means no part; a present length
    // of 0 still gives one.
    if (!offset || !length || *offset == 0) return std::nullopt;
    return Mpeg4GpsPart{*offset, *length};
}

uint8_t mpeg4SignalBits(std::span<const uint8_t> firstSector) {
    // A sector cut short gives the signal bytes it holds.
    constexpr size_t kFirst = records::kFieldOffset<&TMpeg4Block::VehicleSignals>;
    const size_t end = std::min(firstSector.size(), kFirst + records::kFieldBytes<&TMpeg4Block::VehicleSignals>);
    uint8_t v = 0;
    for (size_t i = kFirst; i < end; ++i) v |= firstSector[i];
    // Example: signal bytes 0x21 and 0x04 OR to 0x25, and 0x5 | 0x2 gives 0x7.
    return uint8_t((v & 15) | ((v >> 4) & 15));
}

}  // namespace shell
