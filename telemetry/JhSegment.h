// The GPS segment of a stored picture: an APP0 or APP1 segment tagged "JH"
// among the segments right behind the picture's start-of-image marker. Its
// 80-byte payload begins with "$" and a kind letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace telemetry {

inline constexpr size_t kJhPayloadBytes = 80;

// Offsets from the segment's FF byte.
struct TJhSegment {
    static constexpr size_t kLengthOffset = 2;  // big-endian, counts from here
    static constexpr size_t kTagOffset = 4;     // "JH"
    static constexpr size_t kTypeOffset = 8;
    static constexpr size_t kPayloadOffset = 16;
    static constexpr size_t kBytes = kPayloadOffset + kJhPayloadBytes;
    // The smallest length field that covers the payload.
    static constexpr uint16_t kMinimumLength = kBytes - kLengthOffset;

    uint8_t Type = 0;
    std::array<uint8_t, kJhPayloadBytes> Payload{};
};

// What the walk found.
enum class JhSearch {
    None,       // no GPS segment: not well formed, none within reach, too short, cut off
    OtherType,  // a "JH" segment of a type that carries no usable GPS data
    Found,
};

struct JhSearchResult {
    JhSearch outcome = JhSearch::None;
    TJhSegment segment;
};

// Walks the APP0/APP1 segments of a picture record (FF D8 first) for the
// "JH" segment. Every read stays inside `record`; the walk gives up after
// 5000 bytes of other segments.
JhSearchResult findJhSegment(std::span<const uint8_t> record);

}  // namespace telemetry
