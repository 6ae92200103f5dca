#include "tools/mediawriter/MultiplexedPicture.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace mediawriter {
namespace {

// Bright enough that no reader takes a camera's colour for a dark block.
constexpr std::array<Rgb8, 16> kCameraColours = {{
    {230, 60, 60},
    {60, 200, 60},
    {70, 90, 230},
    {235, 215, 50},
    {50, 210, 215},
    {240, 140, 40},
    {150, 80, 220},
    {140, 220, 120},
    {230, 130, 170},
    {120, 170, 240},
    {200, 180, 140},
    {120, 175, 60},
    {180, 180, 180},
    {60, 170, 140},
    {210, 100, 120},
    {170, 120, 60},
}};

constexpr Rgb8 kWhite{255, 255, 255};
constexpr Rgb8 kBlack{0, 0, 0};

// The white band under the stamp: every device's blocks lie in these rows.
constexpr int kBandRows = 16;

// One device family's stamp: bit k of the camera number is cell k, a block
// of columns first + k * step to last + k * step (inclusive) over the rows;
// narrower pictures than 720 take the half-width columns.
struct StampColumns {
    int first;
    int last;
    int step;
};

struct StampCells {
    std::array<uint8_t, 3> types;  // 0: unused
    StampColumns fullWidth;
    StampColumns halfWidth;
    int firstRow;
    int lastRow;
    int bits;
    bool darkBlockIsOne;
};

constexpr std::array<StampCells, 2> kStampCells = {{
    // Bits as dark blocks, lowest first, over eight rows.
    {.types = {2, 3, 28},
     .fullWidth = {136, 160, 24},
     .halfWidth = {68, 80, 12},
     .firstRow = 8,
     .lastRow = 15,
     .bits = 4,
     .darkBlockIsOne = true},
    // Bits as bright blocks, lowest first, over five rows from the band's fifth.
    {.types = {13, 0, 0},
     .fullWidth = {210, 270, 60},
     .halfWidth = {105, 135, 30},
     .firstRow = 4,
     .lastRow = 8,
     .bits = 2,
     .darkBlockIsOne = false},
}};

struct TypeCameras {
    uint8_t type;
    int cameras;
};
constexpr std::array<TypeCameras, 4> kTypeCameras = {{{2, 9}, {3, 16}, {28, 4}, {13, 4}}};

// The sides that the viewer's single-camera crop leaves out, by picture size;
// the composed cells and the snapshot keep them below the top lines.
struct StripeRow {
    int width;
    int height;
    MarginStripes stripes;
};
constexpr std::array<StripeRow, 4> kStripeRows = {{
    {720, 240, {.left = 0, .right = 14}},
    {720, 288, {.left = 26, .right = 0}},
    {352, 240, {.left = 0, .right = 4}},
    {352, 288, {.left = 12, .right = 0}},
}};

constexpr int kFullWidth = 720;

const StampCells* stampOf(uint8_t muxType) {
    if (muxType == 0) return nullptr;
    for (const StampCells& stamp : kStampCells) {
        if (std::ranges::find(stamp.types, muxType) != stamp.types.end()) return &stamp;
    }
    return nullptr;
}

void fill(std::vector<uint8_t>& rgb, int width, int height, int x0, int y0, int x1, int y1, Rgb8 colour) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            uint8_t* pixel = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
        }
    }
}

}  // namespace

bool stampsMuxType(uint8_t muxType) { return stampOf(muxType) != nullptr; }

int muxCameraCountOf(uint8_t muxType) {
    for (const TypeCameras& entry : kTypeCameras) {
        if (entry.type == muxType) return entry.cameras;
    }
    return 0;
}

Rgb8 muxCameraColour(int camera) { return kCameraColours[size_t(camera) % kCameraColours.size()]; }

MarginStripes marginStripesFor(int width, int height) {
    for (const StripeRow& row : kStripeRows) {
        if (row.width == width && row.height == height) return row.stripes;
    }
    return {};
}

std::vector<uint8_t> multiplexedPicture(int width, int height, uint8_t muxType, int camera) {
    const StampCells* stamp = stampOf(muxType);
    if (!stamp) throw std::invalid_argument("the writer stamps no code of this multiplexer type");
    if (camera < 0 || camera >= muxCameraCountOf(muxType)) throw std::invalid_argument("no such camera");
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    fill(rgb, width, height, 0, 0, width, height, muxCameraColour(camera));
    const MarginStripes stripes = marginStripesFor(width, height);
    fill(rgb, width, height, 0, 0, stripes.left, kMarginStripeRows, kMarginStripeColour);
    fill(rgb, width, height, width - stripes.right, 0, width, kMarginStripeRows, kMarginStripeColour);
    fill(rgb, width, height, stripes.left, 0, width - stripes.right, kBandRows, kWhite);

    const StampColumns& columns = width == kFullWidth ? stamp->fullWidth : stamp->halfWidth;
    for (int bit = 0; bit < stamp->bits; ++bit) {
        const bool one = (camera >> bit) & 1;
        if (one != stamp->darkBlockIsOne) continue;
        const int left = columns.first + bit * columns.step;
        const int right = columns.last + bit * columns.step;
        fill(rgb, width, height, left, stamp->firstRow, right + 1, stamp->lastRow + 1, kBlack);
    }
    return rgb;
}

}  // namespace mediawriter
