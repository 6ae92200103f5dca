// A group record as the decoder may use it: the checks that keep every decode
// and copy inside the record (the tag, the record size, 1 to 32 frames, entry
// boundaries that never go back and stay inside the record, an audio part
// inside the record), the picture size code of the group, and the first entry
// that would set the codec to another picture size than the group's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "decoders/tessel/VideoObjectLayer.h"
#include "storage/records/Mpeg4Block.h"

namespace display {

// 9 for 720 x 480, 10 for 720 x 576, 4 for 720 x 240, 6 for 720 x 288; -1 for any other size.
int mpeg4SizeCode(uint16_t width, uint16_t height);

class Mpeg4Group {
public:
    // record: the bytes read for the record, from its first byte. None when
    // the record fails a check.
    static std::optional<Mpeg4Group> check(std::span<const uint8_t> record);

    const TMpeg4Block& header() const { return header_; }
    int frameCount() const { return header_.FrameCount; }
    int sizeCode() const { return mpeg4SizeCode(header_.Width, header_.Height); }
    tessel::PictureSize size() const { return {header_.Width, header_.Height}; }
    // Entry i (0..frameCount()) of the record the group was checked on.
    std::span<const uint8_t> entry(std::span<const uint8_t> record, int i) const;
    // The first entry whose headers announce a picture size other than the
    // group's own, with what it announces; none when no entry does.
    struct ForeignEntry {
        int entry;
        std::optional<tessel::PictureSize> announced;
    };
    std::optional<ForeignEntry> firstForeignEntry(std::span<const uint8_t> record) const;
    // The audio part; empty when the group has none.
    std::span<const uint8_t> audio(std::span<const uint8_t> record) const;

private:
    explicit Mpeg4Group(const TMpeg4Block& header) : header_(header) {}

    TMpeg4Block header_;
};

}  // namespace display
