// The picture size that the video object layer headers inside an MPEG-4 entry
// announce. The codec takes any such header as the size of the pictures that
// follow and makes its buffers for it, up to 8191 x 8191, so a group's entries
// are read for them before the codec sees a byte: the bits of the header up
// to its width and height, bounded by the entry, over untrusted bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace display {

struct Mpeg4PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const Mpeg4PictureSize&) const = default;
};

// The size one header announces, read from the bytes after its start code.
// None when the header ends before its height, has no rectangular shape (it
// then announces no size of its own), or gives a time resolution of 0, which
// leaves the place of its size open.
std::optional<Mpeg4PictureSize> videoObjectLayerSize(std::span<const uint8_t> afterStartCode);

// A header that announces something other than the size expected.
struct ForeignLayer {
    size_t offset;                              // of its start code in the entry
    std::optional<Mpeg4PictureSize> announced;  // none: no size can be read from it
};

// The first header in the entry, at any byte, whose announced size is not
// `expected`; none when every header of the entry announces `expected` or it
// holds none.
std::optional<ForeignLayer> firstForeignLayer(std::span<const uint8_t> entry, Mpeg4PictureSize expected);

}  // namespace display
