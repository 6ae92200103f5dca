/*
 * Builds the Tessel fuzz target's seed list from MPEG-4 fixture groups, each turned into a frame
 * list that starts with the sequence header and is followed by its frames. makeInput wraps each
 * list with a mode byte. Some lists swap in or prepend layer headers made by layerHeader. seeds()
 * derives several cases from one PAL group, so pal, palThenHuge and odd share its frames, and only
 * the headers or the mode byte differ between them.
 */
#include "tools/fuzzcorpus/TesselSeeds.h"

#include "decoders/tessel/fuzz/TesselFuzzInput.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace tessel_fuzz {
namespace {

using Frames = std::vector<std::vector<uint8_t>>;
using mpeg4fixtures::LayerHeaderFields;

// Mode values given as makeInput's first argument, some OR-ed with kPlainDecode or kNoOutput.
// Since kPal is 0, makeInput(kPlainDecode, ...) carries the same mode as kPal | kPlainDecode.
constexpr uint8_t kPal = 0;
constexpr uint8_t kNtsc = 1;
constexpr uint8_t kHalfPal = 2;
constexpr uint8_t kHalfNtsc = 3;
constexpr uint8_t kCif = 4;
constexpr uint8_t kOddSize = 6;

// Coarse pictures keep the seeds small and their decodes quick.
Frames group(int width, int height, int frames) {
    const mpeg4fixtures::EncodedGroup g =
        mpeg4fixtures::encodeMovingPictures({.width = width, .height = height, .frameCount = frames, .quantizer = 24});
    // The sequence header goes first, so element 0 is the header and element 1 is the first frame.
    // For a group of 4 frames that gives 5 elements.
    Frames all{g.sequenceHeader};
    all.insert(all.end(), g.frames.begin(), g.frames.end());
    return all;
}

std::vector<uint8_t> joined(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<uint8_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

std::vector<uint8_t> layer(const LayerHeaderFields& fields) { return mpeg4fixtures::layerHeader(fields); }

// A picture start code and a few bits: an intra picture whose blocks the
// codec makes up from the zeros behind the input.
const std::vector<uint8_t> kBarePicture = {0x00, 0x00, 0x01, 0xB6, 0x10, 0x60, 0x30};

}  // namespace

std::vector<Seed> seeds() {
    const Frames pal = group(720, 576, 4);
    // Both sides are 8176, far beyond any of the recorder sizes above.
    const LayerHeaderFields huge{.width = 8176, .height = 8176};
    Frames palThenHuge = pal;
    // pal[3] is the third frame, not the fourth, because index 0 holds the sequence header. The
    // huge layer header is put in front of that frame's bytes.
    palThenHuge[3] = joined(layer(huge), pal[3]);
    // The 719×575 layer header takes the sequence header's place, and PAL's first two frames
    // follow it.
    const Frames odd = {layer({.width = 719, .height = 575}), pal[1], pal[2]};
    return {
        {"pal", makeInput(kPal, pal)},
        {"ntsc", makeInput(kNtsc, group(720, 480, 4))},
        {"half-pal", makeInput(kHalfPal, group(720, 288, 3))},
        {"half-ntsc", makeInput(kHalfNtsc, group(720, 240, 3))},
        {"cif", makeInput(kCif, group(352, 288, 3))},
        {"pal-plain", makeInput(kPal | kPlainDecode, pal)},
        {"pal-without-picture", makeInput(kPal | kNoOutput, pal)},
        {"pal-into-an-ntsc-output", makeInput(kNtsc, pal)},
        {"odd-size-pictures", makeInput(kOddSize, odd)},
        {"odd-size-plain", makeInput(kOddSize | kPlainDecode, odd)},
        // Headers that announce what no caller of Tessel can take.
        {"huge-layer-then-picture", makeInput(kPal, {layer(huge), kBarePicture})},
        {"huge-layer-then-picture-plain", makeInput(kPlainDecode, {layer(huge), kBarePicture})},
        {"huge-layer-in-one-frame", makeInput(kPal, palThenHuge)},
        {"huge-layer-in-one-frame-plain", makeInput(kPlainDecode, palThenHuge)},
        {"pal-layer-into-an-ntsc-output", makeInput(kNtsc, {layer({}), kBarePicture})},
        {"binary-shape-layer", makeInput(kPlainDecode, {layer({.shape = 1}), kBarePicture})},
        {"time-resolution-0-layer", makeInput(kPal, {layer({.timeResolution = 0}), kBarePicture})},
    };
}

}  // namespace tessel_fuzz
