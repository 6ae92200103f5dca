// Writes the Tessel fuzz target's seed inputs into the folder it is given.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/fuzzcorpus/TesselSeeds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessel_fuzz_corpus <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const tessel_fuzz::Seed& seed : tessel_fuzz::seeds()) {
        std::ofstream(folder / seed.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(seed.input.data()), static_cast<std::streamsize>(seed.input.size()));
    }
    return 0;
}
