// Synthetic moving pictures for MPEG-4 fixtures: a drifting gradient with a
// few boxes and a disc that move from picture to picture, so the encoder
// produces real motion vectors and residuals, from the picture index alone.
#pragma once

#include <cstdint>
#include <vector>

namespace mpeg4fixtures {

// One picture in planar 4:2:0: a full-size luma plane and two chroma planes of
// half width and half height.
struct PlanarPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y;
    std::vector<uint8_t> u;
    std::vector<uint8_t> v;
};

// The picture number `index` of the moving scene; width and height must be
// even and positive (throws std::invalid_argument otherwise).
PlanarPicture syntheticPicture(int width, int height, int index);

}  // namespace mpeg4fixtures
