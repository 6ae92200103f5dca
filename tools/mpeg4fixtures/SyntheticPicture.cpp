// The moving scene behind the MPEG-4 fixtures. Shapes are painted in order
// over the background, each moving at its own speed and wrapping around the
// picture, so any run of pictures shows motion in several directions.
#include "tools/mpeg4fixtures/SyntheticPicture.h"

#include <stdexcept>

namespace mpeg4fixtures {
namespace {

struct Colour {
    uint8_t y, u, v;
};

// left and top may lie outside the picture, because paintBox wraps them into range.
struct MovingBox {
    int left, top, width, height;  // at picture 0
    int stepX, stepY;              // pixels per picture
    Colour colour;
};

// Later entries are painted over earlier ones, and the disc is painted over all of them.
constexpr MovingBox kBoxes[] = {
    {40, 60, 160, 96, 6, 0, {210, 90, 160}},
    {400, 300, 120, 120, -4, 3, {50, 170, 110}},
    {200, 420, 220, 64, 3, -2, {150, 60, 80}},
};

struct MovingDisc {
    int centreX, centreY, radius;
    int stepX, stepY;
    Colour colour;
};

constexpr MovingDisc kDisc = {500, 140, 70, -5, 4, {235, 128, 200}};

// C++ % keeps the sign of the dividend, so a negative rest is moved up by one range; wrap(-4, 720)
// is -4 + 720 = 716. range must be positive.
int wrap(int value, int range) {
    const int rest = value % range;
    return rest < 0 ? rest + range : rest;
}

// The luma gradient moves two pixels to the left per picture, and it takes values from 40 up to at
// most 40 + 119 + 49 = 208. The chroma gradient stays the same in every picture.
void paintBackground(PlanarPicture& picture, int index) {
    for (int row = 0; row < picture.height; ++row) {
        for (int col = 0; col < picture.width; ++col) {
            const int drift = wrap(col + 2 * index, picture.width);
            picture.y[size_t(row) * picture.width + col] =
                uint8_t(40 + drift * 120 / picture.width + row * 50 / picture.height);
        }
    }
    const int chromaWidth = picture.width / 2;
    const int chromaHeight = picture.height / 2;
    for (int row = 0; row < chromaHeight; ++row) {
        for (int col = 0; col < chromaWidth; ++col) {
            const size_t at = size_t(row) * chromaWidth + col;
            picture.u[at] = uint8_t(100 + col * 56 / chromaWidth);
            picture.v[at] = uint8_t(150 - row * 48 / chromaHeight);
        }
    }
}

// Paints the pixels for which `inside(x, y)` holds, in luma and in chroma.
template <typename Inside>
void paintShape(PlanarPicture& picture, Colour colour, Inside inside) {
    for (int row = 0; row < picture.height; ++row) {
        for (int col = 0; col < picture.width; ++col) {
            if (!inside(col, row)) continue;
            picture.y[size_t(row) * picture.width + col] = colour.y;
            // Each chroma sample is set only from its even top-left luma pixel, so a chroma sample
            // takes the shape's colour only when that pixel is inside the shape.
            if (row % 2 == 0 && col % 2 == 0) {
                const size_t at = size_t(row / 2) * (picture.width / 2) + col / 2;
                picture.u[at] = colour.u;
                picture.v[at] = colour.v;
            }
        }
    }
}

void paintBox(PlanarPicture& picture, const MovingBox& box, int index) {
    const int left = wrap(box.left + box.stepX * index, picture.width);
    const int top = wrap(box.top + box.stepY * index, picture.height);
    // The distances are wrapped, so a box that crosses the right or bottom edge goes on at the
    // left or top. At width 720 with left 680, x = 10 gives wrap(-670) = 50, which is less than
    // 160, so it is inside.
    paintShape(picture, box.colour, [&](int x, int y) {
        return wrap(x - left, picture.width) < box.width && wrap(y - top, picture.height) < box.height;
    });
}

void paintDisc(PlanarPicture& picture, const MovingDisc& disc, int index) {
    const int centreX = wrap(disc.centreX + disc.stepX * index, picture.width);
    const int centreY = wrap(disc.centreY + disc.stepY * index, picture.height);
    // Only the centre wraps. The distance test is plain, so a disc near an edge is cut off there
    // and does not go on at the opposite side.
    paintShape(picture, disc.colour, [&](int x, int y) {
        const int dx = x - centreX;
        const int dy = y - centreY;
        return dx * dx + dy * dy <= disc.radius * disc.radius;
    });
}

}  // namespace

PlanarPicture syntheticPicture(int width, int height, int index) {
    // Even sizes make the chroma planes exactly half the luma size, with no leftover column or
    // row.
    if (width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0)
        throw std::invalid_argument("synthetic pictures need an even, positive width and height");
    PlanarPicture picture;
    picture.width = width;
    picture.height = height;
    picture.y.resize(size_t(width) * height);
    picture.u.resize(size_t(width / 2) * (height / 2));
    picture.v.resize(picture.u.size());
    // The background writes every sample of all three planes, and the shapes are then painted over
    // it.
    paintBackground(picture, index);
    for (const MovingBox& box : kBoxes) paintBox(picture, box, index);
    paintDisc(picture, kDisc, index);
    return picture;
}

}  // namespace mpeg4fixtures
