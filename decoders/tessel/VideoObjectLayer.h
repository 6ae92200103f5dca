// The picture sizes that the video object layer headers inside an MPEG-4
// bitstream announce. The codec takes any such header as the size of the
// pictures that follow and makes its buffers for it, up to 8191 x 8191, so
// a bitstream is read for them before the codec sees a byte: the bits of a
// header up to its width and height, bounded by the bytes given, over
// untrusted bytes. Tessel refuses what its callers cannot take with it, and
// the viewer reads a group's entries with it before they reach Tessel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tessel {

struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

// The size one header announces, read from the bytes after its start code.
// None when the header ends before its height, has no rectangular shape (it
// then announces no size of its own), or gives a time resolution of 0, which
// leaves the place of its size open.
std::optional<PictureSize> videoObjectLayerSize(std::span<const uint8_t> afterStartCode);

// A header that announces a size the caller does not take.
struct ForeignLayer {
    size_t offset;                         // of its start code in the bytes
    std::optional<PictureSize> announced;  // none: no size can be read from it
};

// The first header in the bytes, at any byte, whose announced size is not
// `expected`; none when every header announces `expected` or there is none.
std::optional<ForeignLayer> firstForeignLayer(std::span<const uint8_t> bytes, PictureSize expected);

// The first header, at any byte, that announces a picture wider or taller
// than `largest`, or no size that can be read; none when there is none.
std::optional<ForeignLayer> firstLayerBeyond(std::span<const uint8_t> bytes, PictureSize largest);

}  // namespace tessel
