// Pictures that visibly move from one to the next: a tinted gradient per
// camera, a bright bar sweeping across, a dark bar sweeping down, the picture
// number in binary as a row of blocks and the camera number as blocks at the
// bottom. Everything follows from the arguments, so fixtures repeat exactly.
#pragma once

#include <cstdint>
#include <vector>

namespace mediawriter {

// 24-bit RGB, rows top to bottom, width * height * 3 bytes.
std::vector<uint8_t> movingPicture(int width, int height, uint32_t index, uint8_t channel);

// Cameras 1 to 4 in the quarters of one picture, in reading order, as a quad
// recorder combines them.
std::vector<uint8_t> quadPicture(int width, int height, uint32_t index);

}  // namespace mediawriter
