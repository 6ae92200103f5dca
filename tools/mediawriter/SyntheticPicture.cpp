/*
 * Draws pictures into 24-bit RGB buffers that follow only from their arguments. movingPicture
 * layers a per-camera tinted gradient, a bright vertical bar and a dark horizontal bar whose
 * positions advance with the picture index, the index as 16 binary blocks, and one yellow block
 * per camera number. Every shape is painted through fill, which clips rectangles to the buffer, so
 * overlays near the edges need no bounds checks of their own. quadPicture builds four quarter-size
 * moving pictures for cameras 1 to 4 and copies them row by row into the quadrants.
 */
#include "tools/mediawriter/SyntheticPicture.h"

#include <algorithm>

namespace mediawriter {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

// One tint per camera, so a split view shows at a glance which cell is which.
constexpr Rgb kCameraTints[8] = {
    {40, 80, 160}, {40, 140, 60}, {160, 60, 40}, {120, 60, 140},
    {30, 130, 130}, {150, 120, 30}, {90, 90, 90}, {160, 70, 110},
};

// Clips the rectangle to the picture: negative corners start at 0, parts past the right or bottom
// edge are dropped, and a width or height of 0 or less draws nothing.
void fill(std::vector<uint8_t>& rgb, int width, int height, int x0, int y0, int w, int h, Rgb c) {
    const int x1 = std::min(width, x0 + w);
    const int y1 = std::min(height, y0 + h);
    for (int y = std::max(0, y0); y < y1; ++y) {
        uint8_t* row = rgb.data() + (size_t(y) * width) * 3;
        for (int x = std::max(0, x0); x < x1; ++x) {
            row[3 * x] = c.r;
            row[3 * x + 1] = c.g;
            row[3 * x + 2] = c.b;
        }
    }
}

void gradient(std::vector<uint8_t>& rgb, int width, int height, Rgb tint) {
    for (int y = 0; y < height; ++y) {
        // The shade runs from 60 on the top row to 180 on the bottom one, so the bottom row shows
        // the full tint and the top a third of it. For a height of 1, max keeps the divisor at 1.
        const int shade = 60 + 120 * y / std::max(1, height - 1);
        const Rgb c{static_cast<uint8_t>(tint.r * shade / 180), static_cast<uint8_t>(tint.g * shade / 180),
                    static_cast<uint8_t>(tint.b * shade / 180)};
        fill(rgb, width, height, 0, y, width, 1, c);
    }
}

// Blocks in a row from (x, y), lit where the bits of value are set, most
// significant first.
void binaryBlocks(std::vector<uint8_t>& rgb, int width, int height, int x, int y, int size, uint32_t value,
                  int bits, Rgb on, Rgb off) {
    for (int b = 0; b < bits; ++b) {
        // The most significant of the given bits comes first, and each block lies size + 2 pixels
        // after the one before.
        const bool lit = (value >> (bits - 1 - b)) & 1u;
        fill(rgb, width, height, x + b * (size + 2), y, size, size, lit ? on : off);
    }
}

}  // namespace

std::vector<uint8_t> movingPicture(int width, int height, uint32_t index, uint8_t channel) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // Channel 1 takes tint 0 and channel 8 tint 7; channel 9 wraps back to tint 0.
    const Rgb tint = kCameraTints[(channel + 7) % 8];
    gradient(rgb, width, height, tint);

    const int barWidth = std::max(4, width / 12);
    const int step = std::max(4, width / 40);
    // For width 352: step 8 and a bar 29 wide, so picture 10 puts the bar at x 80. The position
    // wraps at the width, and the part past the right edge is clipped.
    fill(rgb, width, height, int(index * step % uint32_t(width)), 0, barWidth, height, {235, 235, 220});

    const int barHeight = std::max(4, height / 14);
    const int down = std::max(2, height / 48);
    // For height 288: the bar is 20 high and moves down 6 rows per picture, wrapping at the
    // height.
    fill(rgb, width, height, 0, int(index * down % uint32_t(height)), width, barHeight, {25, 25, 30});

    const int block = std::max(6, width / 48);
    // Only 16 bits are drawn, so the index shows modulo 65536.
    binaryBlocks(rgb, width, height, block, block, block, index, 16, {255, 255, 255}, {70, 70, 70});
    // One block per camera number, on a row two blocks above the bottom; blocks past the right
    // edge are clipped.
    for (int c = 0; c < channel; ++c)
        fill(rgb, width, height, block + c * (block + 2), height - 2 * block, block, block, {250, 210, 0});
    return rgb;
}

std::vector<uint8_t> quadPicture(int width, int height, uint32_t index) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // For an odd width or height the last column or row is not copied into and stays black from
    // the zeroed buffer.
    const int quarterWidth = width / 2;
    const int quarterHeight = height / 2;
    for (uint8_t camera = 1; camera <= 4; ++camera) {
        const auto quarter = movingPicture(quarterWidth, quarterHeight, index, camera);
        // Camera 1 goes top left, 2 top right, 3 bottom left, 4 bottom right.
        const int x0 = (camera - 1) % 2 * quarterWidth;
        const int y0 = (camera - 1) / 2 * quarterHeight;
        for (int y = 0; y < quarterHeight; ++y) {
            std::copy_n(quarter.begin() + long(y) * quarterWidth * 3, quarterWidth * 3,
                        rgb.begin() + (long(y0 + y) * width + x0) * 3);
        }
    }
    return rgb;
}

}  // namespace mediawriter
