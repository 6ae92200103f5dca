// What the seed makers that build disk images share: reading an image back
// whole, and the run that makes a fresh corpus folder with a scratch folder
// beside it for the images, removed at the end.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzzcorpus {

inline std::vector<uint8_t> readImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The program's run: argv[1] names the corpus folder, which writeSeeds fills
// from images it makes in the scratch folder.
inline int writeCorpusFolder(int argc, char** argv,
                             void (*writeSeeds)(const std::string& corpus, const std::string& scratch)) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string corpus = argv[1];
    const std::string scratch = corpus + ".scratch";
    std::filesystem::remove_all(corpus);
    std::filesystem::create_directories(corpus);
    std::filesystem::create_directories(scratch);
    writeSeeds(corpus, scratch);
    std::filesystem::remove_all(scratch);
    return 0;
}

}  // namespace fuzzcorpus
