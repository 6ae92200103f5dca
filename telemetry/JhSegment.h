// The search for a stored picture's GPS segment (its layout is in
// storage/records/JhSegment.h).
#pragma once

#include <cstdint>
#include <span>

#include "storage/records/JhSegment.h"

namespace telemetry {

using records::kJhPayloadBytes;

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
