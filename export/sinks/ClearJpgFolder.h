// Emptying a folder of the numbered files a picture-sequence export wrote,
// before an export writes its own into it.
#pragma once

#include <cstdint>
#include <string>

namespace exporting {

// Removes every regular file of the folder whose name is the pattern with
// its leading "?" as decimal digits (the rest compared without regard to
// letter case); links, folders and other names stay. Returns the smallest
// number no removed file carried (0 when all were), 0 for a pattern without
// leading "?" or a folder that cannot be read.
int32_t ClearJpgFolder(const std::string& folder, const std::string& pattern);

}  // namespace exporting
