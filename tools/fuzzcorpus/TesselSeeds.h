// The seed inputs of the Tessel fuzz target (decoders/tessel/fuzz): groups of
// each recorder size from the MPEG-4 fixtures decoded the ways Tessel's
// callers decode them, and headers crafted to announce what no caller can
// take. The seed maker writes them; the memory test and the benchmark run
// every one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessel_fuzz {

struct Seed {
    std::string name;
    std::vector<uint8_t> input;
};

std::vector<Seed> seeds();

}  // namespace tessel_fuzz
