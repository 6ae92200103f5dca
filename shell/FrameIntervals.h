// The recorders' picture intervals: six tables of eleven intervals in
// milliseconds, by video standard and picture kind, indexed by the picture
// rate index that the last picture read carried.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace shell {

using FrameIntervalTable = std::array<int32_t, 11>;
extern const std::array<FrameIntervalTable, 6> FrameIntervalTables;

struct PictureRateFields {
    int videoStandard = 0;  // 1 NTSC, anything else PAL
    int pictureModeFlag = 0;
    int recordFormat = 0;
    int pictureRateTable = 0;
    int pictureRateIndex = 0;
};

// The interval of the table the fields choose: frame pictures (picture mode 1
// or record format 1) tables 4 and 5; field pictures (picture mode 0 or
// record format 0) tables 0 to 3 by the rate table. None for pictures of
// neither kind or a rate index outside 0..10.
std::optional<int32_t> frameInterval(const PictureRateFields& fields);

// The interval of a frame picture (tables 4 and 5), whatever the picture's
// kind, for the duration estimate of a recording; none for an index outside 0..10.
std::optional<int32_t> framePictureInterval(int videoStandard, int pictureRateIndex);

}  // namespace shell
