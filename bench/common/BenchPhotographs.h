// The photographs scripts/bench installs (Debian's MATE desktop backgrounds)
// for benchmarks whose pictures should be real scenes rather than made-up
// ones. A machine without them gets null images, and the benchmark says what
// stands in.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace benchphotographs {

// Where the photographs are installed.
std::string folder();

// The photograph of that file name in the folder, scaled to cover
// width x height and cut to it around its middle, as 8-bit RGB; a null image
// when it is not installed or does not load.
QImage covering(const std::string& name, int width, int height);

// Every installed photograph, in name order, as covering() gives it; empty
// when none is installed.
std::vector<QImage> everyCovering(int width, int height);

// The width x height window of the photograph `step` pixels right and down
// from its top left corner, wrapping within the photograph.
QImage panWindow(const QImage& photo, int step, int width, int height);

// An 8-bit RGB image's pixels, row after row without padding.
std::vector<uint8_t> packedRgb(const QImage& image);

}  // namespace benchphotographs
