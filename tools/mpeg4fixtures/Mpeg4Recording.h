// Recordings of MPEG-4 recorders for the media writer: consecutive groups of
// the moving scene, each packed into its record with its time, its second of
// sound and its frame rate, ready to be stored as the items of RecordFormat 8
// blocks on a disk image or in a recording file.
#pragma once

#include <cstdint>
#include <functional>

#include "tools/mediawriter/Recording.h"
#include "tools/mpeg4fixtures/SyntheticPicture.h"

namespace mpeg4fixtures {

struct Mpeg4RecordingRequest {
    mediawriter::RecordingType type = mediawriter::RecordingType::Manual;
    TRecTime start{2009, 14, 6, 30, 11, 0, 5};
    int groups = 4;
    int framesPerGroup = 25;  // 1..32
    uint8_t framesPerSecond = 25;
    int width = 720;
    int height = 576;
    bool audio = true;  // a mu-law tone for the time each group covers, at the player's rate
    int quantizer = 6;
    // Groups to a block; 0: as many as fit.
    uint32_t groupsPerBlock = 0;
    int firstPicture = 0;  // the picture of the moving scene the recording starts with
    // When set, the scene's pictures in place of the synthetic ones (see MovingPictures).
    std::function<PlanarPicture(int index)> scene = {};
};

// Group g holds pictures firstPicture + g x framesPerGroup onwards of the moving scene and
// starts framesPerGroup / framesPerSecond seconds after group g - 1 (whole
// seconds, rounded down).
mediawriter::Recording mpeg4Recording(const Mpeg4RecordingRequest& request);

}  // namespace mpeg4fixtures
