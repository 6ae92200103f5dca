/*
 * Checks a group record's header before any entry or audio is sliced from it. check reads the
 * header, tests the tag, the record size against both the limit and the bytes actually read, the
 * frame count, the entry boundaries and the audio range. Only a header that passes every test
 * becomes an Mpeg4Group. The accessors then take the record span again and rely on it being the
 * same one that was checked, because their subspans are in range only because RecordSize does not
 * exceed record.size().
 */
#include "display/Mpeg4Group.h"

#include <algorithm>
#include <cstring>

namespace display {
namespace {

struct SizeRow {
    uint16_t width;
    uint16_t height;
    int code;
};

// Searched in order; the width and height must both match for a row's code to be returned.
constexpr SizeRow kSizeRows[] = {{720, 480, 9}, {720, 576, 10}, {720, 240, 4}, {720, 288, 6}};

// The boundaries of entries 0 to the last frame never go back and end inside the record.
bool entriesInside(const TMpeg4Block& h) {
    // Walks boundaries 0 to FrameCount + 1, which bound the FrameCount + 1 entries: for 2 frames,
    // boundaries 0 to 3 and entries 0 to 2. Since they never decrease and the last stays within
    // RecordSize, every one of them does.
    uint32_t previous = h.boundary(0);
    for (size_t i = 1; i <= size_t(h.FrameCount) + 1; ++i) {
        if (h.boundary(i) < previous) return false;
        previous = h.boundary(i);
    }
    return previous <= h.RecordSize;
}

bool audioInside(const TMpeg4Block& h) {
    // Offset 0 means no audio. The sum is taken in 64 bits so that a huge length cannot wrap past
    // the test.
    return h.AudioOffset == 0 || uint64_t(h.AudioOffset) + h.AudioLength <= h.RecordSize;
}

}  // namespace

int mpeg4SizeCode(uint16_t width, uint16_t height) {
    for (const SizeRow& row : kSizeRows) {
        if (row.width == width && row.height == height) return row.code;
    }
    return -1;
}

std::optional<Mpeg4Group> Mpeg4Group::check(std::span<const uint8_t> record) {
    const std::optional<TMpeg4Block> header = TMpeg4Block::read(record);
    if (!header || std::memcmp(header->Tag, records::kMpeg4Tag, sizeof header->Tag) != 0) return std::nullopt;
    // Rejecting a RecordSize larger than the bytes read keeps a truncated read from passing.
    if (header->RecordSize == 0 || header->RecordSize > records::kMaxMpeg4RecordBytes ||
        header->RecordSize > record.size()) {
        return std::nullopt;
    }
    if (header->FrameCount == 0 || header->FrameCount > records::kMaxMpeg4Frames) return std::nullopt;
    if (!entriesInside(*header) || !audioInside(*header)) return std::nullopt;
    return Mpeg4Group(*header);
}

std::span<const uint8_t> Mpeg4Group::entry(std::span<const uint8_t> record, int i) const {
    const uint32_t from = header_.boundary(size_t(i));
    const uint32_t to = header_.boundary(size_t(i) + 1);
    // The checks ensure to >= from and to <= RecordSize <= record.size(), so the subspan stays in
    // range for i from 0 to frameCount().
    return record.subspan(from, to - from);
}

std::optional<Mpeg4Group::ForeignEntry> Mpeg4Group::firstForeignEntry(std::span<const uint8_t> record) const {
    // The bound is inclusive: a group of n frames has n + 1 entries. The first entry whose headers
    // announce a size other than size() wins.
    for (int i = 0; i <= frameCount(); ++i) {
        if (const std::optional<tessel::ForeignLayer> layer = tessel::firstForeignLayer(entry(record, i), size()))
            return ForeignEntry{.entry = i, .announced = layer->announced};
    }
    return std::nullopt;
}

std::span<const uint8_t> Mpeg4Group::audio(std::span<const uint8_t> record) const {
    if (header_.AudioOffset == 0) return {};
    return record.subspan(header_.AudioOffset, header_.AudioLength);
}

}  // namespace display
