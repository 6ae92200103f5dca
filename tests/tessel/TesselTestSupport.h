// Shared pieces of the Tessel tests: encoded fixture groups, and output
// buffers filled with a sentinel so a test can tell exactly which bytes a
// decode wrote.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoders/tessel/Tessel.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace tesseltest {

constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr size_t kPictureBytes = size_t(kWidth) * kHeight * 3;
constexpr size_t kBitmapBytes = TESSEL_BITMAP_HEADER_BYTES + kPictureBytes;
constexpr uint8_t kSentinel = 0xA5;

// A 720 x 576 group of six frames, encoded once per test program.
inline const mpeg4fixtures::EncodedGroup& palGroup() {
    static const mpeg4fixtures::EncodedGroup group = [] {
        mpeg4fixtures::MovingPictures request;
        request.frameCount = 6;
        return mpeg4fixtures::encodeMovingPictures(request);
    }();
    return group;
}

// A two-frame group of another size.
inline mpeg4fixtures::EncodedGroup groupOfSize(int width, int height) {
    mpeg4fixtures::MovingPictures request;
    request.width = width;
    request.height = height;
    request.frameCount = 2;
    return mpeg4fixtures::encodeMovingPictures(request);
}

inline std::vector<uint8_t> sentinelBuffer(size_t bytes) { return std::vector<uint8_t>(bytes, kSentinel); }

// True when bytes [from, to) still hold the sentinel.
inline bool untouched(const std::vector<uint8_t>& buffer, size_t from, size_t to) {
    return std::all_of(buffer.begin() + from, buffer.begin() + to, [](uint8_t b) { return b == kSentinel; });
}

inline int decodeEx(int handle, const std::vector<uint8_t>& frame, std::vector<uint8_t>& output,
                    bool noOutput = false, int width = kWidth, int height = kHeight) {
    return DecodeMpeg4Ex(handle, frame.data(), output.data(), uint32_t(frame.size()), noOutput, height, width);
}

}  // namespace tesseltest
