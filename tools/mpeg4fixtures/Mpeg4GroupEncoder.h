// MPEG-4 groups of frames for fixtures, made by xvidcore's own encoder from
// the synthetic moving scene and split the way recorders store them: the
// sequence header on its own, then one entry per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/mpeg4fixtures/SyntheticPicture.h"

namespace mpeg4fixtures {

struct EncodedGroup {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> sequenceHeader;            // everything before the first frame
    std::vector<std::vector<uint8_t>> frames;       // one coded picture each; the first is intra

    // The sequence header followed by every frame: an elementary stream that
    // other decoders (ffmpeg) read as it stands.
    std::vector<uint8_t> elementaryStream() const;
};

struct MovingPictures {
    int width = 720;
    int height = 576;
    int frameCount = 30;
    int firstPicture = 0;  // index of the group's first picture in the moving scene
    int quantizer = 4;     // fixed quantiser, 1 (finest) to 31
    // When set, picture `index` of the scene in place of the synthetic one,
    // at the request's size (photographs for benchmarks).
    std::function<PlanarPicture(int index)> scene = {};
};

// Encodes the pictures firstPicture .. firstPicture + frameCount - 1 of the
// moving scene as one group that starts with an intra frame and uses no
// B-frames. Throws std::invalid_argument for a request the encoder cannot take
// and std::runtime_error when the encoder fails.
EncodedGroup encodeMovingPictures(const MovingPictures& request);

// Splits the first coded frame of a stream into what precedes its picture
// (the sequence header) and the picture itself. Returns false when the bytes
// hold no picture start.
bool splitSequenceHeader(const std::vector<uint8_t>& firstFrame, std::vector<uint8_t>& sequenceHeader,
                         std::vector<uint8_t>& picture);

}  // namespace mpeg4fixtures
