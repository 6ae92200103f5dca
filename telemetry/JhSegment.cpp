/*
 * Finds the "JH" GPS segment of a stored picture record. The walk starts just past the two-byte
 * start marker and steps over consecutive FF E0 or FF E1 segments using their big-endian lengths.
 * When a segment carries the tag, its type is checked against the accepted list and the fixed-size
 * payload is copied. Every byte is read through ByteReader's optional results, so a record that
 * ends early stops the walk with None.
 */
#include "telemetry/JhSegment.h"

#include <algorithm>

#include "storage/records/ByteReader.h"

namespace telemetry {
namespace {

constexpr size_t kFirstSegmentOffset = 2;  // behind FF D8
// Counts the length fields of the segments stepped over, not the distance from the start.
constexpr uint32_t kSkippedBytesLimit = 5000;
constexpr uint8_t kAcceptedTypes[] = {3, 19};

bool isAppSegmentMarker(const records::ByteReader& reader, size_t offset) {
    const auto first = reader.u8(offset);
    const auto second = reader.u8(offset + 1);
    return first == 0xFF && (second == 0xE0 || second == 0xE1);
}

bool hasJhTag(const records::ByteReader& reader, size_t offset) {
    return reader.u8(offset + TJhSegment::kTagOffset) == 'J' && reader.u8(offset + TJhSegment::kTagOffset + 1) == 'H';
}

std::optional<uint16_t> segmentLength(const records::ByteReader& reader, size_t offset) {
    const auto high = reader.u8(offset + TJhSegment::kLengthOffset);
    const auto low = reader.u8(offset + TJhSegment::kLengthOffset + 1);
    // A missing byte means the record is cut inside the length field. High byte first: 01 10 reads
    // 272.
    if (!high || !low) return std::nullopt;
    return static_cast<uint16_t>((*high << 8) | *low);
}

JhSearchResult readJhSegment(const records::ByteReader& reader, size_t offset, uint16_t length) {
    JhSearchResult result;
    const auto whole = reader.bytes(offset, TJhSegment::kBytes);
    // The whole fixed-size segment must lie inside the record, and its own length field must reach
    // the minimum; otherwise the result stays None.
    if (length < TJhSegment::kMinimumLength || !whole) return result;
    result.segment.Type = (*whole)[TJhSegment::kTypeOffset];
    const bool accepted = std::ranges::find(kAcceptedTypes, result.segment.Type) != std::end(kAcceptedTypes);
    if (!accepted) {
        result.outcome = JhSearch::OtherType;
        return result;
    }
    std::ranges::copy(whole->subspan(TJhSegment::kPayloadOffset), result.segment.Payload.begin());
    result.outcome = JhSearch::Found;
    return result;
}

}  // namespace

JhSearchResult findJhSegment(std::span<const uint8_t> record) {
    const records::ByteReader reader(record);
    size_t offset = kFirstSegmentOffset;
    uint32_t skipped = 0;
    while (skipped < kSkippedBytesLimit && isAppSegmentMarker(reader, offset)) {
        const auto length = segmentLength(reader, offset);
        // A record cut inside a length field ends the search with None.
        if (!length) break;
        if (hasJhTag(reader, offset)) return readJhSegment(reader, offset, *length);
        // The length counts its own two bytes but not the two marker bytes, hence the +2: a
        // segment at offset 2 with length 16 is followed by the next marker at 20.
        offset += size_t{*length} + 2;
        skipped += *length;
    }
    return {};
}

}  // namespace telemetry
