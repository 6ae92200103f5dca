/*
 * Builds pictures for display tests: RGB buffers painted in flat quadrants or in a repeating ramp,
 * JPEG-encoded at quality 90 and wrapped into picture records with fixed fields. near compares
 * colours channel by channel within a tolerance, since JPEG encoding is lossy.
 */
#include "tests/display/DisplayFixtures.h"

#include <cstdlib>

#include "tools/mediawriter/JpegEncoder.h"
#include "tools/mediawriter/PictureRecordBuilder.h"

namespace display_test {
namespace {

// The quadrant index is 0 for top-left, 1 for top-right, 2 for bottom-left and 3 for bottom-right.
// For a 4x2 picture, pixel (3,1) takes index 2 + 1 = 3.
std::vector<uint8_t> rgbOf(int width, int height, const Quadrants& colours) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor& c = colours[size_t((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1))];
            uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            p[0] = uint8_t(c.red());
            p[1] = uint8_t(c.green());
            p[2] = uint8_t(c.blue());
        }
    }
    return rgb;
}

mediawriter::PictureFields fieldsOf(int width, int height) {
    mediawriter::PictureFields fields;
    fields.time = {2006, 7, 3, 5, 9, 0, 3};
    fields.width = uint16_t(width);
    fields.height = uint16_t(height);
    return fields;
}

}  // namespace

std::vector<uint8_t> flatJpeg(int width, int height, const QColor& colour) {
    return quadrantJpeg(width, height, {colour, colour, colour, colour});
}

std::vector<uint8_t> slopeJpeg(int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            // The value rises by 3 per column and 5 per row and folds back above 255, giving a
            // triangle wave; for example, climb 300 gives grey 210.
            const int climb = (3 * x + 5 * y) % 510;
            p[0] = p[1] = p[2] = uint8_t(climb < 256 ? climb : 510 - climb);
        }
    }
    return mediawriter::encodeJpeg(rgb, width, height, 90);
}

std::vector<uint8_t> quadrantJpeg(int width, int height, const Quadrants& colours) {
    return mediawriter::encodeJpeg(rgbOf(width, height, colours), width, height, 90);
}

std::vector<uint8_t> pictureRecord(const std::vector<uint8_t>& jpeg, int width, int height) {
    return mediawriter::buildPictureRecord(fieldsOf(width, height), jpeg);
}

std::vector<uint8_t> fourPictureRecord(int height, const Quadrants& colours) {
    std::array<std::vector<uint8_t>, 4> jpegs;
    // Each of the four flat JPEGs is 352 wide and half the record's height, while the record's
    // fields say 720 wide at full height.
    for (size_t k = 0; k < 4; ++k) jpegs[k] = flatJpeg(352, height / 2, colours[k]);
    return mediawriter::buildFourPictureRecord(fieldsOf(720, height), jpegs);
}

// Each of the three channels must differ by no more than the tolerance, bounds included.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace display_test
