// Pictures of a recorder input fed by an outside multiplexer: each picture
// shows one camera, a flat colour of its own, and carries the camera's number
// near its top edge as dark and bright blocks on a white band, placed the way
// a multiplexer of the chosen type stamps them. Beside the band, in the top
// lines that every view of a multiplexed picture and its snapshot leave out,
// stripes of one other colour mark the sides: one seen anywhere shows a crop
// that keeps what it should drop. Where the blocks lie comes from this
// writer's own table of the stamping devices.
#pragma once

#include <cstdint>
#include <vector>

namespace mediawriter {

struct Rgb8 {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The stripes' colour, far from every camera's.
inline constexpr Rgb8 kMarginStripeColour{255, 0, 255};

// The types whose stamp the writer knows: 2, 3 and 28 (nine, sixteen and
// four cameras) and 13 (four cameras).
bool stampsMuxType(uint8_t muxType);
// How many cameras a multiplexer of the type takes turns with; 0 for a type the writer does not stamp.
int muxCameraCountOf(uint8_t muxType);

// Camera 0 to 15.
Rgb8 muxCameraColour(int camera);

// The margin stripes' widths in pixels of a picture of this size; 0 where
// none. They cover the picture's top kMarginStripeRows lines only.
struct MarginStripes {
    int left = 0;
    int right = 0;
};
MarginStripes marginStripesFor(int width, int height);
inline constexpr int kMarginStripeRows = 12;

// 24-bit RGB, rows top to bottom. Throws std::invalid_argument for a type
// the writer does not stamp or a camera beyond the type's.
std::vector<uint8_t> multiplexedPicture(int width, int height, uint8_t muxType, int camera);

}  // namespace mediawriter
