// The free space of the file system that holds a path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Bytes an unprivileged writer may still use there; nullopt when the file
// system cannot be asked (the path is missing, for one).
std::optional<uint64_t> freeSpaceBytes(const std::string& path);

}  // namespace platform
