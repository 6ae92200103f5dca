/*
 * Holds the six interval tables and picks one by the picture's fields. frameInterval chooses frame
 * or field tables from the picture mode and record format, while framePictureInterval always uses
 * the frame tables. Both read through entry, which gives none for an index outside the table.
 */
#include "shell/FrameIntervals.h"

namespace shell {

const std::array<FrameIntervalTable, 6> FrameIntervalTables = {{
    {16, 33, 50, 83, 183, 416, 816, 1416, 4016, 6016, 8016},          // NTSC fields, rate table 0
    {16, 33, 67, 100, 200, 433, 833, 1433, 4033, 6033, 8033},         // NTSC fields, rate table 1
    {20, 40, 80, 100, 180, 340, 660, 1140, 4020, 6020, 8020},         // PAL fields, rate table 0
    {20, 40, 80, 120, 200, 360, 680, 1160, 4040, 6040, 8040},         // PAL fields, rate table 1
    {33, 66, 100, 166, 366, 833, 1633, 2833, 8033, 12033, 16033},     // NTSC frames
    {40, 80, 120, 200, 360, 680, 1320, 2280, 8040, 12040, 16040},     // PAL frames
}};

namespace {

constexpr size_t kNtscFrames = 4;
constexpr size_t kPalFrames = 5;

std::optional<int32_t> entry(size_t table, int index) {
    if (index < 0 || index >= int(FrameIntervalTables[table].size())) return std::nullopt;
    return FrameIntervalTables[table][size_t(index)];
}

}  // namespace

std::optional<int32_t> frameInterval(const PictureRateFields& f) {
    const bool ntsc = f.videoStandard == 1;
    // Frame pictures win. A 1 in either field picks table 4 for NTSC or table 5 for PAL, so NTSC
    // at index 2 gives 100 ms.
    if (f.pictureModeFlag == 1 || f.recordFormat == 1) {
        return entry(ntsc ? kNtscFrames : kPalFrames, f.pictureRateIndex);
    }
    // Otherwise, field pictures need at least one of the two fields to be 0.
    if (f.pictureModeFlag != 0 && f.recordFormat != 0) return std::nullopt;
    // PAL with rate table 3 takes table 2 + 1 = 3, because any non-zero rate table counts as 1.
    const size_t fieldTable = (ntsc ? 0 : 2) + (f.pictureRateTable == 0 ? 0 : 1);
    return entry(fieldTable, f.pictureRateIndex);
}

std::optional<int32_t> framePictureInterval(int videoStandard, int pictureRateIndex) {
    return entry(videoStandard == 1 ? kNtscFrames : kPalFrames, pictureRateIndex);
}

}  // namespace shell
