// The plain colour conversions and the table that pairs them with the
// picture's and the destination's colours.
#include "ColourConversion.h"

#include <algorithm>
#include <cstring>

#include "ResultCode.h"

namespace pictor {

namespace {

// YccToRgb can return values outside 0..255. For example, red(255, 255) = 255 + ((91881 * 127 +
// 32768) >> 16) = 255 + 178 = 433, which clamps to 255.
uint8_t clampSample(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// One byte per pixel: plane 0 is copied as it is, and the other planes are not read.
void copyOnePlane(const uint8_t* const planes[4], uint8_t* out, int width)
{
    std::memcpy(out, planes[0], static_cast<size_t>(width));
}

// The grey byte is repeated in all three bytes, so the same routine serves both RGB and BGR
// destinations.
void greyToThree(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = planes[0][x];
}

// The fourth byte is set to 255, an opaque value, since grey carries no alpha.
void greyToFour(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = planes[0][x];
        out[4 * x + 3] = 255;
    }
}

// P0, P1 and P2 choose the plane written to bytes 0, 1 and 2, so <2, 1, 0> turns R, G, B planes
// into B, G, R order.
template <int P0, int P1, int P2>
void interleaveThreeOpaque(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        out[4 * x] = planes[P0][x];
        out[4 * x + 1] = planes[P1][x];
        out[4 * x + 2] = planes[P2][x];
        out[4 * x + 3] = 255;
    }
}

template <int P0, int P1, int P2>
void interleaveThree(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        out[3 * x] = planes[P0][x];
        out[3 * x + 1] = planes[P1][x];
        out[3 * x + 2] = planes[P2][x];
    }
}

// Planes 0 to 3 become bytes 0 to 3 of each pixel, with no change of order or value.
void interleaveFour(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 4; ++c) out[4 * x + c] = planes[c][x];
    }
}

// Red, green and blue land at those byte offsets of each pixel.
template <int RedAt, int GreenAt, int BlueAt>
void yccToThree(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const int y = planes[0][x];
        const int cb = planes[1][x];
        const int cr = planes[2][x];
        out[3 * x + RedAt] = clampSample(YccToRgb::red(y, cr));
        out[3 * x + GreenAt] = clampSample(YccToRgb::green(y, cb, cr));
        out[3 * x + BlueAt] = clampSample(YccToRgb::blue(y, cb));
    }
}

// This is the same arithmetic as yccToThree<2, 1, 0>, but each pixel takes four bytes and the
// fourth is 255.
void yccToBgrx(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const int y = planes[0][x];
        const int cb = planes[1][x];
        const int cr = planes[2][x];
        out[4 * x] = clampSample(YccToRgb::blue(y, cb));
        out[4 * x + 1] = clampSample(YccToRgb::green(y, cb, cr));
        out[4 * x + 2] = clampSample(YccToRgb::red(y, cr));
        out[4 * x + 3] = 255;
    }
}

// YCCK holds the inverted C, M and Y as YCbCr; K passes through.
void ycckToCmyk(const uint8_t* const planes[4], uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x) {
        const int y = planes[0][x];
        const int cb = planes[1][x];
        const int cr = planes[2][x];
        // Each channel is 255 minus the computed colour. For example, Y 128 with Cb and Cr at 128
        // gives red 128, which is stored as 127.
        out[4 * x] = clampSample(255 - YccToRgb::red(y, cr));
        out[4 * x + 1] = clampSample(255 - YccToRgb::green(y, cb, cr));
        out[4 * x + 2] = clampSample(255 - YccToRgb::blue(y, cb));
        out[4 * x + 3] = planes[3][x];
    }
}

// components is the number of planes the routine reads; channels is the number of bytes it writes
// per pixel.
struct ConversionRow {
    int pictureColour;
    int destinationColour;
    int components;
    int channels;
    ColourRoutine routine;
};

// No two rows share the same picture colour, destination colour and component count, so a search
// finds at most one row.
constexpr ConversionRow kConversions[] = {
    {kColourUndetermined, kColourUndetermined, 1, 1, copyOnePlane},
    {kColourUndetermined, kColourUndetermined, 3, 3, interleaveThree<0, 1, 2>},
    {kColourUndetermined, kColourUndetermined, 4, 4, interleaveFour},
    {kColourGrey, kColourGrey, 1, 1, copyOnePlane},
    {kColourGrey, kColourRgb, 1, 3, greyToThree},
    {kColourGrey, kColourBgr, 1, 3, greyToThree},
    {kColourRgb, kColourRgb, 3, 3, interleaveThree<0, 1, 2>},
    {kColourRgb, kColourBgr, 3, 3, interleaveThree<2, 1, 0>},
    {kColourYCbCr, kColourRgb, 3, 3, yccToThree<0, 1, 2>},
    {kColourYCbCr, kColourBgr, 3, 3, yccToThree<2, 1, 0>},
    {kColourGrey, kColourBgrx, 1, 4, greyToFour},
    {kColourRgb, kColourBgrx, 3, 4, interleaveThreeOpaque<2, 1, 0>},
    {kColourYCbCr, kColourBgrx, 3, 4, yccToBgrx},
    {kColourCmyk, kColourCmyk, 4, 4, interleaveFour},
    {kColourYcck, kColourCmyk, 4, 4, ycckToCmyk},
};

}  // namespace

// The table is scanned for a row matching all three values; the component count must match too.
// For example, YCbCr to Bgrx with 3 components gives yccToBgrx and 4 channels.
ColourConversion ConvertRowColour(int pictureColour, int destinationColour, int components)
{
    for (const ConversionRow& row : kConversions) {
        if (row.pictureColour == pictureColour && row.destinationColour == destinationColour &&
            row.components == components) {
            return {row.routine, row.channels};
        }
    }
    // When nothing matches, the default-initialised result has a null routine and 0 channels.
    return {};
}

}  // namespace pictor
