/*
 * Opens a path without blocking, keeps the descriptor only for a file kind the caller allows, and
 * then turns blocking back on for later reads and writes.
 */
#include "platform/CheckedOpen.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// kinds is a sum of FileKind bits, and any one of them that matches passes: 3 admits both regular
// files and block devices.
bool isKind(mode_t mode, unsigned kinds) {
    return ((kinds & kRegularFile) && S_ISREG(mode)) || ((kinds & kBlockDevice) && S_ISBLK(mode));
}

}  // namespace

int openCheckedKind(const std::string& path, int flags, unsigned kinds, struct stat& status) {
    status = {};
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::fstat(fd, &status) != 0 || !isKind(status.st_mode, kinds)) {
        ::close(fd);
        return -1;
    }
    // Where F_GETFL fails, the descriptor is still returned, left non-blocking.
    const int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags >= 0) ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
    return fd;
}

}  // namespace platform
