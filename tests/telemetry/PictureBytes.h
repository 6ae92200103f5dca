// Picture records for the telemetry tests, built byte by byte: the start of
// image, the recorder's 64-byte field segment with its signal byte, any
// further segments, and an end of image.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/mediawriter/GpsSegmentWriter.h"

namespace telemetry_test {

inline constexpr size_t kSignalByte = 35;

using Bytes = std::vector<uint8_t>;

inline Bytes pictureWith(const std::vector<Bytes>& segments, uint8_t signalByte = 0) {
    Bytes record = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x3E};
    record.resize(66, 0);
    record[kSignalByte] = signalByte;
    for (const Bytes& segment : segments) record.insert(record.end(), segment.begin(), segment.end());
    record.insert(record.end(), {0xFF, 0xD9});
    return record;
}

// A segment of any marker, tag and length, its bytes after the tag zero.
inline Bytes segment(uint8_t marker, std::string_view tag, uint16_t length) {
    Bytes bytes(size_t{length} + 2, 0);
    bytes[0] = 0xFF;
    bytes[1] = marker;
    bytes[2] = static_cast<uint8_t>(length >> 8);
    bytes[3] = static_cast<uint8_t>(length);
    for (size_t i = 0; i < tag.size() && 4 + i < bytes.size(); ++i) bytes[4 + i] = static_cast<uint8_t>(tag[i]);
    return bytes;
}

inline mediawriter::GpsPayload payloadOf(std::string_view text) {
    mediawriter::GpsPayload payload{};
    for (size_t i = 0; i < text.size() && i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(text[i]);
    return payload;
}

inline Bytes gpsPicture(const mediawriter::GpsPayload& payload, uint8_t signalByte = 0) {
    return pictureWith({mediawriter::jhSegment(payload)}, signalByte);
}

}  // namespace telemetry_test
