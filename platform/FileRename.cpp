// renameat2 with RENAME_NOREPLACE: the check for an existing target and the
// rename are one step, so a file that appears in between is never lost.
#include "platform/FileRename.h"

#include <fcntl.h>
#include <stdio.h>

namespace platform {

bool renameNoReplace(const std::string& from, const std::string& to) {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace platform
