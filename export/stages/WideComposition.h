// What the exports of wide-format disks make of a picture: by its size code,
// a part of the decoded picture from its top left corner (the 360-wide
// pictures lose their rightmost 8 columns) scaled to an output of the code's
// own: for the AVI export the frame at the large or the small size, for the
// JPEG-sequence export the picture saved.
#pragma once

#include <optional>

#include "export/stages/Composition.h"

namespace exporting {

// None for a size code the wide tables do not name.
std::optional<Composition> wideAviComposition(int sizeCode, bool size720);
std::optional<Composition> wideJpgComposition(int sizeCode);

// Frames a second of the AVI export of a wide recording whose first picture
// has the size code: 50 for the 288-line PAL fields, 60 for all others.
int wideAviRate(int sizeCode);

}  // namespace exporting
