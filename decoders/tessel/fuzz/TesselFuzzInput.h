// One input of the Tessel fuzz target, and its run through Tessel's C
// interface as a caller that sized its output by the rules would make it.
// Byte 0 chooses the call: bits 0 to 2 the picture size the output is made
// for (kOutputSizes), bit 3 DecodeMpeg4 (no header; an output of Tessel's
// largest picture) in place of DecodeMpeg4Ex, bit 4 no picture wanted. Then
// the frames, each a 16-bit little-endian length and its bytes; a length
// beyond the input takes what is left. The seed maker, the memory test and
// the benchmark of every seed make and run inputs with this too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tessel_fuzz {

struct OutputSize {
    int width;
    int height;
};

// The recorders' four sizes, two of other cameras, an odd one whose rows end
// inside a pixel pair, and a tiny one.
inline constexpr std::array<OutputSize, 8> kOutputSizes = {
    {{720, 576}, {720, 480}, {720, 288}, {720, 240}, {352, 288}, {176, 144}, {719, 575}, {2, 2}}};

inline constexpr uint8_t kSizeBits = 0x07;
inline constexpr uint8_t kPlainDecode = 0x08;
inline constexpr uint8_t kNoOutput = 0x10;
// Frames beyond these are not decoded: an input's cost stays bounded.
inline constexpr size_t kMaxFrames = 64;

// The input that makes the call `choice` on each of the frames.
std::vector<uint8_t> makeInput(uint8_t choice, const std::vector<std::vector<uint8_t>>& frames);

// Decodes the frames on a decoder of their own, into an output followed at
// once by an unreadable page; afterEachCall runs after every decode call
// (the benchmark samples the heap there). Returns the calls made.
size_t runInput(std::span<const uint8_t> input, const std::function<void()>& afterEachCall = {});

}  // namespace tessel_fuzz
