// Counts the heap a program takes through operator new: the bytes in use and
// the most in use since the last reset. Linking it replaces the program's
// global operator new and delete, so only the memory test and the benchmarks
// that report memory link it, each in a program of its own.
#pragma once

#include <cstddef>

namespace heapmeter {

size_t bytesInUse();
size_t peakBytes();
// The peak starts again from the bytes in use now.
void resetPeak();

}  // namespace heapmeter
