// The GPS segment of a stored picture: an APP0 or APP1 segment tagged "JH"
// among the segments right behind the picture's start-of-image marker. Its
// 80-byte payload begins with "$" and a kind letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace records {

inline constexpr size_t kJhPayloadBytes = 80;

}  // namespace records

// Offsets from the segment's FF byte.
struct TJhSegment {
    static constexpr size_t kLengthOffset = 2;  // big-endian, counts from here
    static constexpr size_t kTagOffset = 4;     // "JH"
    static constexpr size_t kTypeOffset = 8;
    static constexpr size_t kPayloadOffset = 16;
    static constexpr size_t kBytes = kPayloadOffset + records::kJhPayloadBytes;
    // The smallest length field that covers the payload.
    static constexpr uint16_t kMinimumLength = kBytes - kLengthOffset;

    uint8_t Type = 0;
    std::array<uint8_t, records::kJhPayloadBytes> Payload{};
};
