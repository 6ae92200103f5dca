// The single steps of the step images: where the picture next to the one on
// show lies on the position bar, found from which picture each position
// shows, and on MPEG-4 recordings which frame of a group is shown where.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace shell {

// What the view shows at a position, as an identity that two positions share
// exactly when they show the same: the sector of the picture (an MPEG-4
// group's), or in a split view the sectors of every camera's picture.
using ShownPictures = std::vector<uint32_t>;
// None where no picture is shown.
using PictureAt = std::function<std::optional<ShownPictures>(int32_t position)>;

// Where the pictures around a position lie on the bar. A position that shows
// no picture ends the search in its direction: nothing is shown past it.
struct PictureNeighbours {
    int32_t first = 0;  // first..last: the positions that show the position's picture
    int32_t last = 0;
    std::optional<int32_t> next{};      // the first position of the next picture; none at the end
    std::optional<int32_t> previous{};  // the first position of the picture before; none at the start
};

PictureNeighbours neighboursOf(int32_t position, int32_t minimum, int32_t maximum, const PictureAt& pictureAt);

// A step to the next picture, or to the one before; at either end of the
// recording the bar goes to the last or first position of the picture on show.
int32_t pictureStep(const PictureNeighbours& around, bool forward);

// MPEG-4 recordings step through the frames of their groups: a group's
// positions are shared out among its frames in order.
struct FrameStepInput {
    PictureNeighbours group;  // of the group on show
    uint32_t frameCount = 0;  // of the group on show; 0 counts as one frame
    int32_t frame = 1;        // on show
};

struct FrameStep {
    int32_t position = 0;
    int32_t frame = 1;             // of the group at the position
    bool groupsLastFrame = false;  // the group before, at its last frame: known once the group is read
};

FrameStep frameStepForward(const FrameStepInput& in);
FrameStep frameStepBackward(const FrameStepInput& in);
// The position of frame 1..frameCount among the group's positions.
int32_t framePosition(const PictureNeighbours& group, int32_t frame, uint32_t frameCount);

}  // namespace shell
