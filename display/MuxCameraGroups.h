// How many cameras an outside multiplexer of each type takes turns with:
// four, nine or sixteen. The split view lays its grid out by it and the
// channel buttons offer as many channels.
#pragma once

namespace display {

// 4, 9 or 16; 0 for a type of no group (0, 10, 28, and types no reader serves).
int muxCameraCount(int muxType);

}  // namespace display
