// Counts every heap block of the process, those the C libraries it calls take
// with malloc included, through AddressSanitizer's allocation hooks: the bytes
// in use and the most in use since the last reset. Only a build under
// AddressSanitizer can count; elsewhere available() is false and the figures
// stay 0. A program links it alone, as it does the heap meter.
#pragma once

#include <cstddef>

namespace mallocmeter {

bool available();
size_t bytesInUse();
size_t peakBytes();
// The peak starts again from the bytes in use now.
void resetPeak();

}  // namespace mallocmeter
