// ffmpeg as the judge of decoded MPEG-4 frames: its own decoding of a group's
// elementary stream, in the layout of a bitmap file's picture (B, G, R rows
// bottom-up), and the peak signal-to-noise ratio of two pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace display_test {

// Every frame of the group, one picture after the other; empty (with a test
// failure) when ffmpeg could not decode the stream.
std::vector<uint8_t> ffmpegPictures(const mpeg4fixtures::EncodedGroup& group);

double psnr(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace display_test
