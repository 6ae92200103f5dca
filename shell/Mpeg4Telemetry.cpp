#include "shell/Mpeg4Telemetry.h"

#include <algorithm>

#include "storage/records/ByteReader.h"

namespace shell {
namespace {

constexpr size_t kGpsOffsetField = 192;
constexpr size_t kGpsLengthField = 196;
constexpr size_t kFirstSignalByte = 204;
constexpr size_t kLastSignalByte = 212;
constexpr uint8_t kLongLength = 255;

}  // namespace

std::optional<Mpeg4GpsPart> mpeg4GpsPart(std::span<const uint8_t> firstSector) {
    const records::ByteReader reader(firstSector);
    const auto offset = reader.u32le(kGpsOffsetField);
    const auto length = reader.u16le(kGpsLengthField);
    if (!offset || !length || *offset == 0) return std::nullopt;
    return Mpeg4GpsPart{*offset, *length};
}

std::optional<std::string> mpeg4GpsText(std::span<const uint8_t> sectors, const Mpeg4GpsPart& part) {
    const records::ByteReader reader(sectors);
    size_t at = part.offsetBytes % 512 + 2;
    const auto shortLength = reader.u8(at);
    if (!shortLength) return std::nullopt;
    size_t length = *shortLength;
    at += 1;
    if (*shortLength == kLongLength) {
        const auto longLength = reader.u16le(at);
        if (!longLength) return std::nullopt;
        length = *longLength;
        at += 2;
    }
    length = std::min({length, sectors.size() - std::min(at, sectors.size()), kGpsTextCapacity - 1});
    const auto text = reader.bytes(at, length);
    if (!text) return std::nullopt;
    std::string result(text->begin(), text->end());
    result.push_back('\n');
    return result;
}

uint8_t mpeg4SignalBits(std::span<const uint8_t> firstSector) {
    const records::ByteReader reader(firstSector);
    uint8_t v = 0;
    for (size_t i = kFirstSignalByte; i <= kLastSignalByte; ++i) v |= reader.u8(i).value_or(0);
    return uint8_t((v & 15) | ((v >> 4) & 15));
}

}  // namespace shell
