// What the exports of 5802 disks make of a picture, by its size code: the
// video frame it is scaled to at the large or the small size, and the order
// of its stamp's date; and, as a file of its own, a part of it scaled into a
// canvas that is then scaled to the output the recorder's tools show it at.
#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

#include "export/stages/Composition.h"

namespace exporting {

struct Frame5802 {
    QSize size;
    uint8_t dayFirst;  // the PAL pictures put the day first
};
// None for a size code no video frame is made for.
std::optional<Frame5802> frame5802(int sizeCode, bool size720);

struct File5802 {
    Composition composition;
    QSize output;
};
// None for a size code without a composition.
std::optional<File5802> file5802(int sizeCode);

}  // namespace exporting
