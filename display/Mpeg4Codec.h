// The MPEG-4 decoder as the decode context uses it: a handle made on first
// use, one entry of a group decoded at a time into a bitmap file, and the
// handle released. Tessel is the one real codec; tests stand in their own to
// see which entries a decode asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace display {

class Mpeg4Codec {
public:
    virtual ~Mpeg4Codec() = default;

    // A new decoder handle.
    virtual int create() = 0;
    // Decodes one entry. With output set, the bitmap file header for
    // width x height goes there and the picture behind it, but only when the
    // stream's own picture size is width x height; with output null nothing
    // is written. Returns the codec's result (negative: an error).
    virtual int decode(int handle, std::span<const uint8_t> entry, uint8_t* output, int height, int width) = 0;
    virtual void release(int handle) = 0;
};

// Tessel's result when a frame was decoded but its size was not the one the
// output was made for.
inline constexpr int kMpeg4OutputSizeRefused = -100;

std::unique_ptr<Mpeg4Codec> makeTesselCodec();

}  // namespace display
