// Splitting an input into its call and frames, and running them.
#include "decoders/tessel/fuzz/TesselFuzzInput.h"

#include <algorithm>

#include "decoders/tessel/Tessel.h"
#include "platform/GuardedBuffer.h"

namespace tessel_fuzz {
namespace {

constexpr size_t kLengthBytes = 2;

// Plain decodes get an output the size of Tessel's largest picture with no header, 720 * 576 * 3 =
// 1,244,160 bytes; the others get exactly the header plus the chosen size, e.g. choice 7 (2 x 2)
// gives 54 + 12 = 66 bytes.
size_t outputBytes(uint8_t choice) {
    if ((choice & kPlainDecode) != 0) return size_t(TESSEL_MAX_WIDTH) * TESSEL_MAX_HEIGHT * 3;
    const OutputSize size = kOutputSizes[choice & kSizeBits];
    return TESSEL_BITMAP_HEADER_BYTES + size_t(size.width) * size_t(size.height) * 3;
}

}  // namespace

std::vector<uint8_t> makeInput(uint8_t choice, const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<uint8_t> input{choice};
    for (const std::vector<uint8_t>& frame : frames) {
        // Frames longer than a 16-bit length can say are cut to 0xFFFF bytes; the length goes low
        // byte first, as runInput reads it.
        const size_t length = std::min<size_t>(frame.size(), 0xFFFF);
        input.push_back(uint8_t(length));
        input.push_back(uint8_t(length >> 8));
        input.insert(input.end(), frame.begin(), frame.begin() + ptrdiff_t(length));
    }
    return input;
}

size_t runInput(std::span<const uint8_t> input, const std::function<void()>& afterEachCall) {
    if (input.empty()) return 0;
    const uint8_t choice = input[0];
    const OutputSize size = kOutputSizes[choice & kSizeBits];
    const bool noOutput = (choice & kNoOutput) != 0;
    platform::GuardedBuffer output(outputBytes(choice));
    // Each input runs on a decoder of its own, released after the last call, so no stream state
    // carries over to the next input.
    const int handle = GetXvidDecoder();
    size_t calls = 0;
    for (size_t at = 1; at + kLengthBytes <= input.size() && calls < kMaxFrames; ++calls) {
        // A length beyond the bytes left is cut to them, e.g. 500 with 10 left gives 10, so the
        // frame never reads past the input and the loop then ends.
        const size_t length = std::min<size_t>(input[at] | size_t(input[at + 1]) << 8, input.size() - at - kLengthBytes);
        const uint8_t* frame = input.data() + at + kLengthBytes;
        if ((choice & kPlainDecode) != 0) {
            DecodeMpeg4(handle, frame, output.data(), uint32_t(length), noOutput);
        } else {
            DecodeMpeg4Ex(handle, frame, output.data(), uint32_t(length), noOutput, size.height, size.width);
        }
        if (afterEachCall) afterEachCall();
        at += kLengthBytes + length;
    }
    DeleteXvidDecoder(handle);
    return calls;
}

}  // namespace tessel_fuzz
