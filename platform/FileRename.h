// Renaming a file without ever replacing another.
#pragma once

#include <string>

namespace platform {

// Renames from to to; fails, touching nothing, when to already exists.
bool renameNoReplace(const std::string& from, const std::string& to);

}  // namespace platform
