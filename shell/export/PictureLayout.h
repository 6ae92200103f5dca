// How a family's pictures hold its cameras, which decides how a preview or a
// snapshot is composed from what was read.
#pragma once

namespace shell {

enum class PictureLayout {
    MultiplexedChannels,  // a record's picture holds the cameras as the recorder laid them out
    WideCells,            // each camera is a picture of its own in a wide block's cells
    StreamCells,          // each camera is a picture of its own in a 5802 stream's cells
};

}  // namespace shell
