// The frame an AVI export of a JPEG recording makes of each picture: one
// camera of a split layout or of a quad picture, one picture or the mosaic
// of a four-picture record, or the whole picture without the top 12 lines
// that carry the recorder's own marks. The frame is then scaled to the
// stream's size.
#pragma once

#include <cstdint>

#include "export/stages/Composition.h"

namespace exporting {

struct AviPictureFacts {
    int sizeCode = -1;
    int recordFormat = 0;
    int pictureModeFlag = 0;
    int selChannel = 0;        // 0 all cameras, 1 to 16 one
    uint8_t splitLayout = 0;   // byte 48 of the record: 5 or 7 for RecordFormat 4
    bool splitLayouts = true;  // the recording files' walk does not know them
};

Composition aviComposition(const AviPictureFacts& facts);

// The order of day and month in the frame's time text after a picture of
// the size code: 1 (month first) for the NTSC sizes, 2 for the PAL ones, the
// previous order for any other code.
int aviTimeOrderAfter(int sizeCode, int previous);

}  // namespace exporting
