/*
 * Turns a recording's video standard and picture rate into the play timer's interval. tableFor
 * picks one of six millisecond rows, and frameInterval divides that row's entry by the play speed.
 * framePictureInterval reads the picture-mode rows directly. startInterval checks the speed and
 * then applies a family's rule for the start of playback.
 */
#include "shell/playback/FrameIntervals.h"

#include "storage/records/BlockRecords.h"

namespace shell {

// Rows follow tableFor: 0 and 1 NTSC with PictureRateTable 0 or other, 2 and 3 the same for PAL, 4
// NTSC and 5 PAL picture-mode; columns are PictureRateIndex.
const std::array<std::array<int32_t, kPictureRateCount>, 6> FrameIntervalTables = {{
    {16, 33, 50, 83, 183, 416, 816, 1416, 4016, 6016, 8016},
    {16, 33, 67, 100, 200, 433, 833, 1433, 4033, 6033, 8033},
    {20, 40, 80, 100, 180, 340, 660, 1140, 4020, 6020, 8020},
    {20, 40, 80, 120, 200, 360, 680, 1160, 4040, 6040, 8040},
    {33, 66, 100, 166, 366, 833, 1633, 2833, 8033, 12033, 16033},
    {40, 80, 120, 200, 360, 680, 1320, 2280, 8040, 12040, 16040},
}};

namespace {

constexpr int kNtsc = 1;
constexpr int kFirstStreamInterval = 250;
constexpr int kWideNtscPictureMs = 20;

// The table of the standard: the picture-mode table when the picture mode
// or format 1 says so, otherwise, for plain pictures, one of the two rate
// tables; nothing for anything else.
std::optional<size_t> tableFor(const PictureRate& rate) {
    const bool ntsc = rate.VideoStandard == kNtsc;
    // Picture mode or the quad format is checked first, so it wins over the field-format test
    // below.
    if (rate.PictureModeFlag == 1 || rate.RecordFormat == records::kQuadRecordFormat) return ntsc ? 4 : 5;
    // For example, PAL with PictureRateTable 3 gives plain 1, hence row 3.
    if (rate.PictureModeFlag == 0 || rate.RecordFormat == records::kFieldRecordFormat) {
        const size_t plain = rate.PictureRateTable == 0 ? 0 : 1;
        return ntsc ? plain : plain + 2;
    }
    return std::nullopt;
}

std::optional<int> dividedInterval(size_t table, const PictureRate& rate, int32_t playSpeed) {
    if (rate.PictureRateIndex < 0 || rate.PictureRateIndex >= kPictureRateCount || playSpeed < 1) return std::nullopt;
    const int32_t perPicture = FrameIntervalTables[table][size_t(rate.PictureRateIndex)];
    // An entry no longer than the speed yields nothing, so the interval stays at least 1 ms.
    // Otherwise integer division applies: 416 at speed 4 gives 104.
    if (perPicture <= playSpeed) return std::nullopt;
    return perPicture / playSpeed;
}

}  // namespace

std::optional<int> frameInterval(const PictureRate& rate, int32_t playSpeed) {
    const std::optional<size_t> table = tableFor(rate);
    if (!table) return std::nullopt;
    return dividedInterval(*table, rate, playSpeed);
}

std::optional<int32_t> framePictureInterval(int32_t videoStandard, int32_t pictureRateIndex) {
    if (pictureRateIndex < 0 || pictureRateIndex >= kPictureRateCount) return std::nullopt;
    // Picture mode and format are ignored here, and any standard other than NTSC reads row 5.
    return FrameIntervalTables[videoStandard == kNtsc ? 4 : 5][size_t(pictureRateIndex)];
}

std::optional<int> wideStartInterval(const PictureRate& rate, int32_t playSpeed) {
    // Multiplied rather than divided: speed 3 gives 60 ms.
    if (rate.VideoStandard == kNtsc) return kWideNtscPictureMs * playSpeed;
    return std::nullopt;
}

// The stream's tick keeps setting its own interval afterwards.
std::optional<int> streamStartInterval(const PictureRate&, int32_t playSpeed) {
    // 250 at speed 4 gives 62. A speed below 1 is rejected beforehand in startInterval.
    return kFirstStreamInterval / playSpeed;
}

std::optional<int> startInterval(const PictureRate& rate, StartIntervalRule rule, int32_t playSpeed) {
    // The speed check covers every rule, which is why the rules themselves need not repeat it.
    if (playSpeed < 1) return std::nullopt;
    return rule(rate, playSpeed);
}

}  // namespace shell
