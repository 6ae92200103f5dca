#include "shell/Mpeg4Telemetry.h"

#include <algorithm>

#include "storage/records/ByteReader.h"

namespace shell {
namespace {

constexpr size_t kGpsOffsetField = 192;
constexpr size_t kGpsLengthField = 196;
constexpr size_t kFirstSignalByte = 204;
constexpr size_t kLastSignalByte = 212;

}  // namespace

std::optional<Mpeg4GpsPart> mpeg4GpsPart(std::span<const uint8_t> firstSector) {
    const records::ByteReader reader(firstSector);
    const auto offset = reader.u32le(kGpsOffsetField);
    const auto length = reader.u16le(kGpsLengthField);
    if (!offset || !length || *offset == 0) return std::nullopt;
    return Mpeg4GpsPart{*offset, *length};
}

uint8_t mpeg4SignalBits(std::span<const uint8_t> firstSector) {
    const records::ByteReader reader(firstSector);
    uint8_t v = 0;
    for (size_t i = kFirstSignalByte; i <= kLastSignalByte; ++i) v |= reader.u8(i).value_or(0);
    return uint8_t((v & 15) | ((v >> 4) & 15));
}

}  // namespace shell
