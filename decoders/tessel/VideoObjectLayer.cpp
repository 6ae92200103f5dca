// Reading a layer header's size as the codec reads it, and the search of a
// bitstream for headers at every byte, where the codec looks for them.
#include "decoders/tessel/VideoObjectLayer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessel {
namespace {

// Reads bits most significant first and never past the bytes it was given:
// a read beyond them yields 0 and marks the cursor exhausted.
class BitCursor {
public:
    explicit BitCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint32_t take(int count) {
        if (size_t(count) > bytes_.size() * 8 - position_) {
            exhausted_ = true;
            position_ = bytes_.size() * 8;
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++position_)
            value = (value << 1) | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u);
        return value;
    }
    void skip(int count) { take(count); }
    bool exhausted() const { return exhausted_; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool exhausted_ = false;
};

constexpr uint32_t kExtendedPixelAspect = 0xF;
constexpr uint32_t kRectangularShape = 0;
// Bit rate, buffer size and occupancy, each split in two halves around marker bits.
constexpr int kBufferVerifierBits = 15 + 1 + 15 + 1 + 15 + 1 + 3 + 11 + 1 + 15 + 1;

// The fixed time increment takes as many bits as the largest increment,
// resolution - 1, needs, and at least one.
int timeIncrementBits(uint32_t resolution) { return std::max(1, int(std::bit_width(resolution - 1))); }

bool isLayerStartCode(std::span<const uint8_t> entry, size_t at) {
    return entry[at] == 0 && entry[at + 1] == 0 && entry[at + 2] == 1 && (entry[at + 3] & 0xF0) == 0x20;
}

// The first header for which `refused` holds of what it announces.
template <class Refused>
std::optional<ForeignLayer> firstLayerWhere(std::span<const uint8_t> bytes, Refused refused) {
    constexpr size_t kStartCodeBytes = 4;
    if (bytes.size() < kStartCodeBytes) return std::nullopt;
    // Every start code has the byte 1 at its third place: look for those.
    const uint8_t* const begin = bytes.data();
    const uint8_t* const last = begin + bytes.size() - kStartCodeBytes;
    for (const uint8_t* one = begin + 2; one <= last + 2;) {
        one = static_cast<const uint8_t*>(std::memchr(one, 1, size_t(last + 2 - one) + 1));
        if (one == nullptr) break;
        const size_t at = size_t(one - begin) - 2;
        if (isLayerStartCode(bytes, at)) {
            const std::optional<PictureSize> announced = videoObjectLayerSize(bytes.subspan(at + kStartCodeBytes));
            if (refused(announced)) return ForeignLayer{.offset = at, .announced = announced};
        }
        ++one;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> videoObjectLayerSize(std::span<const uint8_t> afterStartCode) {
    BitCursor bits(afterStartCode);
    bits.skip(1 + 8);  // random access flag, object type
    if (bits.take(1) != 0) bits.skip(4 + 3);  // layer version and priority
    if (bits.take(4) == kExtendedPixelAspect) bits.skip(8 + 8);
    if (bits.take(1) != 0) {  // control parameters
        bits.skip(2 + 1);     // chroma format, low delay
        if (bits.take(1) != 0) bits.skip(kBufferVerifierBits);
    }
    if (bits.take(2) != kRectangularShape) return std::nullopt;
    bits.skip(1);
    const uint32_t timeResolution = bits.take(16);
    bits.skip(1);
    if (timeResolution == 0) return std::nullopt;
    if (bits.take(1) != 0) bits.skip(timeIncrementBits(timeResolution));  // fixed rate
    bits.skip(1);
    const int width = int(bits.take(13));
    bits.skip(1);
    const int height = int(bits.take(13));
    if (bits.exhausted()) return std::nullopt;
    return PictureSize{width, height};
}

std::optional<ForeignLayer> firstForeignLayer(std::span<const uint8_t> bytes, PictureSize expected) {
    return firstLayerWhere(bytes, [expected](const std::optional<PictureSize>& announced) {
        return announced != expected;
    });
}

std::optional<ForeignLayer> firstLayerBeyond(std::span<const uint8_t> bytes, PictureSize largest) {
    return firstLayerWhere(bytes, [largest](const std::optional<PictureSize>& announced) {
        return !announced || announced->width > largest.width || announced->height > largest.height;
    });
}

}  // namespace tessel
