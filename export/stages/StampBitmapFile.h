// The stamper between bitmap files: a 24-bit bitmap file in, the scaled and
// stamped picture out as a 32-bit bitmap file with the source's headers.
#pragma once

#include <string>

#include "export/stages/StampImage.h"

namespace exporting {

// Returns 0, or -1 when the source is no 24-bit bitmap file, is cut short or
// too large, or the target cannot be written. A source that fails leaves no
// target behind; a target that fails to write may stay incomplete.
int StampBitmapFile(const std::string& sourcePath, const std::string& targetPath, int targetWidth, int targetHeight,
                    const StampTime& time);

}  // namespace exporting
