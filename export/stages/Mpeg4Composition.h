// What the exports of MPEG-4 recordings make of each decoded frame: the
// quarter of one of the four cameras a 720-wide frame may hold, or the whole
// frame. The AVI frame leaves out the frame's top 12 lines, which carry the
// recorder's marks, and its quarters leave out the seams between the
// cameras, 360 columns apart; the JPEG files' quarters lie 352 columns
// apart, and their whole frame moves up past a multiplexer's code lines.
// Each cuts the frame as the recorders' own tools do.
#pragma once

#include <cstdint>

#include "export/stages/Composition.h"
#include "storage/records/BlockRecords.h"

namespace exporting {

// A group's frame: size code 4 (720 x 240), 6 (720 x 288), 9 (720 x 480) or
// 10 (720 x 576).
struct Mpeg4FrameFacts {
    int sizeCode = 9;
    int recordFormat = records::kMpeg4RecordFormat;  // of the block header walked
    int selChannel = 0;    // 0 all cameras, 1 to 16 one
    uint32_t muxType = 0;  // a multiplexer's code lines are cut from a whole JPEG file
};

// The AVI frame, scaled to the stream's size.
Composition mpeg4AviComposition(const Mpeg4FrameFacts& facts);

// The JPEG file's picture: 720 x 480 for the NTSC frames, 720 x 576 for the
// PAL ones, half-height frames with their lines doubled.
Composition mpeg4JpgComposition(const Mpeg4FrameFacts& facts);

}  // namespace exporting
