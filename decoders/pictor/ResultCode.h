// The result codes that every step of the decoder returns, and the colour
// codes shared by the picture's colour and the destination's colour.
#pragma once

#include <cstdint>

namespace pictor {

enum ResultCode : int32_t {
    kOk = 0,
    kNotSupported = -1,
    kInternalFailure = -2,
    kEndOfData = -3,
    kBadHuffmanTable = -4,
    kBadQuantTable = -5,
    kBadScan = -6,
    kBadSegmentLength = -7,
    kBadComponentId = -8,
    kBadSampling = -9,
    kBadFrame = -10,
};

enum Colour : int32_t {
    kColourUndetermined = 0,
    kColourGrey = 1,
    kColourRgb = 2,
    kColourBgr = 3,
    kColourYCbCr = 4,
    kColourCmyk = 5,
    kColourYcck = 6,
    // A destination colour of our own: B, G, R and a fourth byte of 255,
    // the 32-bit pixels that screens draw.
    kColourBgrx = 7,
};

enum SamplingClass : int32_t {
    kSampling444 = 0,
    kSampling422 = 1,
    kSampling420 = 2,
    kSamplingOther = 3,
};

constexpr int kMaxComponents = 4;
constexpr int kTableSlots = 4;

}  // namespace pictor
