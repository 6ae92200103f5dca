/*
 * Finds a size code's row among the frame rows or the field rows of the step tables. From that row
 * it derives two things: how many AVI frames one picture advances, and the width, height and rate
 * of the AVI stream.
 */
#include "export/stages/FrameStepTables.h"

#include <algorithm>

namespace exporting {

const FrameStepRow* frameStepRow(int sizeCode, bool frameRows) {
    for (const FrameStepRow& row : FrameStepTables) {
        if (row.frames == frameRows && std::ranges::find(row.sizeCodes, sizeCode) != row.sizeCodes.end()) return &row;
    }
    return nullptr;
}

int frameStep(int sizeCode, bool frameRows, int rateTable, int rateIndex) {
    const FrameStepRow* row = frameStepRow(sizeCode, frameRows);
    if (row == nullptr) return 0;
    // Any rate index outside 0 to 10 reads column 0, so the lookup never leaves the 11-entry row;
    // for example, index 11 gives the step of index 0.
    const size_t index = rateIndex >= 0 && rateIndex <= 10 ? size_t(rateIndex) : 0;
    return row->steps[rateTable == 1 ? 1 : 0][index];
}

std::optional<AviStreamShape> aviStreamShape(int sizeCode, bool frameRows, bool size720) {
    const FrameStepRow* row = frameStepRow(sizeCode, frameRows);
    if (row == nullptr) return std::nullopt;
    const int fullHeight = row->ntsc ? 480 : 576;
    // For example, size code 5 at the small size gives a 352 x 288 stream at 50.
    return AviStreamShape{size720 ? 720 : 352, size720 ? fullHeight : fullHeight / 2, row->streamRate};
}

}  // namespace exporting
