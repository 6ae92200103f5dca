// The picture a JPEG-sequence export of a JPEG recording saves of each
// record, composed the way the operator views the recording: one camera of
// a quad picture, one picture or the mosaic of a four-picture record, or the
// whole picture at the size its size code stands for. None where the tables
// name no size: the record is then saved as recorded.
#pragma once

#include <cstdint>
#include <optional>

#include "export/stages/Composition.h"

namespace exporting {

struct JpgPictureFacts {
    int sizeCode = -1;
    int recordFormat = 0;
    int pictureModeFlag = 0;
    int selChannel = 0;    // 0 all cameras, 1 to 16 one
    uint32_t muxType = 0;  // a multiplexer's code lines are cut from a whole picture
    bool fileMode = false;
};

std::optional<Composition> jpgComposition(const JpgPictureFacts& facts);

// Day first for the PAL sizes (5, 6, 8, 10) and 17, month first otherwise:
// the video standard to format the picture time with.
int jpgTimeOrder(int sizeCode);

}  // namespace exporting
