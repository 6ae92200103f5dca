// Opening paths that the operator or a folder names, without trusting what
// they name: the open never blocks, and the descriptor is kept only for the
// kinds of file the caller reads.
#pragma once

#include <string>

#include <sys/stat.h>

namespace platform {

enum FileKind : unsigned { kRegularFile = 1, kBlockDevice = 2 };

// Opens with O_NONBLOCK, so that a FIFO or a device that waits for a peer
// cannot stall the program, and keeps the descriptor only when fstat shows one
// of the kinds (a sum of FileKind); blocking is then switched back on for the
// transfers. Returns -1 otherwise; status receives what fstat found.
int openCheckedKind(const std::string& path, int flags, unsigned kinds, struct stat& status);

}  // namespace platform
