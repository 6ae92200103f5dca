// The picture groups of JPEG recordings as an AVI export writes them: the
// stream rate of each group, and how many AVI frames one recorded picture
// stands for, by rate table and rate index: the player's interval for the
// picture to the nearest frame. Field pictures play at 60 or 50 frames a
// second, frame pictures at 30 or 25.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "storage/RecordingFacts.h"
#include "storage/records/BlockRecords.h"

namespace exporting {

struct FrameStepRow {
    std::array<int, 2> sizeCodes;
    bool frames;  // frame pictures; else fields
    bool ntsc;
    int streamRate;
    std::array<std::array<int, 11>, 2> steps;  // by rate table 0 and 1, then rate index 0 to 10
};

inline constexpr std::array<FrameStepRow, 4> FrameStepTables = {{
    {.sizeCodes = {3, 4},
     .frames = false,
     .ntsc = true,
     .streamRate = 60,
     .steps = {{{1, 2, 3, 5, 11, 25, 49, 85, 241, 361, 481}, {1, 2, 4, 6, 12, 26, 50, 86, 242, 362, 482}}}},
    {.sizeCodes = {5, 6},
     .frames = false,
     .ntsc = false,
     .streamRate = 50,
     .steps = {{{1, 2, 4, 5, 9, 17, 33, 57, 201, 301, 401}, {1, 2, 4, 6, 10, 18, 34, 58, 202, 302, 402}}}},
    {.sizeCodes = {7, 9},
     .frames = true,
     .ntsc = true,
     .streamRate = 30,
     .steps = {{{1, 2, 3, 5, 11, 25, 49, 85, 241, 361, 481}, {1, 2, 3, 5, 11, 25, 49, 85, 241, 361, 481}}}},
    {.sizeCodes = {8, 10},
     .frames = true,
     .ntsc = false,
     .streamRate = 25,
     .steps = {{{1, 2, 3, 5, 9, 17, 33, 57, 201, 301, 401}, {1, 2, 3, 5, 9, 17, 33, 57, 201, 301, 401}}}},
}};

// The row of the size code among the frame rows or the field rows; none
// when the code has no row there.
const FrameStepRow* frameStepRow(int sizeCode, bool frameRows);

// Frame pictures, and every record of four pictures, take the frame rows of
// the step tables; field pictures the field rows.
inline bool takesFrameRows(const TRecordingFacts& recording) {
    return recording.PictureModeFlag == 1 || recording.RecordFormat == records::kQuadRecordFormat ||
           recording.RecordFormat == records::kFourPictureRecordFormat;
}

// The frames one picture moves the frame index by; 0 when its size code has
// no row. A rate index outside 0 to 10 counts as 0, a rate table other than
// 1 as 0.
int frameStep(int sizeCode, bool frameRows, int rateTable, int rateIndex);

struct AviStreamShape {
    int width = 0;
    int height = 0;
    int rate = 0;
};

// The video stream of an export whose first picture has this size code:
// frame rows when the picture mode flag or the recording format is 1, field
// rows otherwise; 720 wide when the large size is chosen, else 352. None
// for a code without a row.
std::optional<AviStreamShape> aviStreamShape(int sizeCode, bool frameRows, bool size720);

}  // namespace exporting
