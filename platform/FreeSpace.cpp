// Free space through statvfs.
#include "platform/FreeSpace.h"

#include <sys/statvfs.h>

namespace platform {

std::optional<uint64_t> freeSpaceBytes(const std::string& path) {
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4,096,000.
    return uint64_t(info.f_bavail) * uint64_t(info.f_frsize);
}

}  // namespace platform
