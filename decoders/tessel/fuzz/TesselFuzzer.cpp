// Fuzz target over Tessel's C interface: the frames of an input decoded on a
// decoder of their own into an output of exactly the size the call is made
// for, with an unreadable page right behind it, so that a picture written
// past the output faults at once.
#include <cstddef>
#include <cstdint>

#include "decoders/tessel/fuzz/TesselFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel_fuzz::runInput({data, size});
    return 0;
}
