// Emptying an export folder of the numbered pictures an earlier export left
// there, and nothing else of it.
#pragma once

#include <cstdint>
#include <string>

namespace exporting {

// Deletes the files of the folder whose names match the pattern (each "?"
// one character, the rest in either letter case) and whose leading
// characters, as many as the pattern's leading "?", are decimal digits.
// Returns the smallest number no such file had; 0 when the pattern begins
// with no "?", the folder holds no match, or every number was taken.
int32_t ClearJpgFolder(const std::string& folder, const std::string& pattern);

}  // namespace exporting
