// Test pictures for PICTOR: synthetic scenes that look like recorder
// pictures (gradients, hard edges, fine texture, sensor noise), encoded with
// libjpeg in every mode the decoder must handle, and libjpeg's own decoding
// of the same bytes as the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictor_test {

struct Scene {
    int width = 0;
    int height = 0;
    int components = 0;  // 1 grey, 3 RGB, 4 CMYK
    std::vector<uint8_t> samples;  // interleaved, rows width * components apart
};

Scene makeScene(int width, int height, int components, uint32_t seed);

enum class JpegColour { automatic, rgb, cmyk, ycck };

struct EncodeOptions {
    int quality = 75;
    // Steps cut to 255, as most encoders do by default; without it coarse
    // qualities send 16-bit steps.
    bool baseline = true;
    int lumaH = 2;  // sampling of the first component; others 1 x 1
    int lumaV = 2;
    bool progressive = false;
    int restartInterval = 0;  // in MCUs
    bool optimizeHuffman = false;
    JpegColour colour = JpegColour::automatic;
    bool writeJfif = true;
};

// The options of one test picture in a single expression, for case tables.
inline EncodeOptions encodeWith(int quality, int h, int v, bool progressive = false, int restart = 0,
                                bool optimise = false, JpegColour colour = JpegColour::automatic)
{
    EncodeOptions o;
    o.quality = quality;
    o.lumaH = h;
    o.lumaV = v;
    o.progressive = progressive;
    o.restartInterval = restart;
    o.optimizeHuffman = optimise;
    o.colour = colour;
    return o;
}

std::vector<uint8_t> encodeJpeg(const Scene& scene, const EncodeOptions& options);

// The same stream with every entry of its 8-bit quantisation tables set to
// step: the coefficients stay, so they dequantise far beyond anything an
// encoder meant.
std::vector<uint8_t> withQuantSteps(std::vector<uint8_t> jpeg, uint8_t step);

// Where the first scan's entropy-coded data begins, behind its SOS segment;
// the size when there is none.
size_t firstScanData(const std::vector<uint8_t>& jpeg);

// Where the first scan's entropy-coded data ends: at the marker behind it
// that is no restart marker; the size when there is none.
size_t firstScanEnd(const std::vector<uint8_t>& jpeg);

struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;  // rows width * channels apart, no padding
};

// libjpeg's accurate decoding (islow inverse DCT, fancy up-sampling, no
// block smoothing) into B, G, R (1 and 3 components) or C, M, Y, K (4
// components).
Decoded decodeWithLibjpeg(const std::vector<uint8_t>& jpeg);

struct ComponentCoefficients {
    int widthInBlocks = 0;
    int heightInBlocks = 0;
    std::vector<int16_t> blocks;  // 64 per block in natural order, row-major
};

// The coefficient blocks libjpeg's entropy decoder produces.
std::vector<ComponentCoefficients> readCoefficientsWithLibjpeg(const std::vector<uint8_t>& jpeg);

std::string describe(const EncodeOptions& options);

}  // namespace pictor_test
