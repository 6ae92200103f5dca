// Writes the seed inputs of the LoadJPG fuzz target: small pictures from the
// tests' picture maker in every sampling class PICTOR decodes, baseline and
// progressive, with and without restart markers and optimised tables, grey,
// and the four-component colour forms.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PictureMaker.h"

namespace {

using pictor_test::EncodeOptions;
using pictor_test::JpegColour;

// One picture to make: its file name, its size in pixels, the component count given to makeScene,
// and its encoder options.
struct Seed {
    const char* name;
    int width;
    int height;
    int components;
    EncodeOptions options;
};

// Fixes the quality at 75 for every seed. The defaults give a baseline picture with restart 0, no
// optimised tables and the automatic colour form, so each entry names only what it changes.
EncodeOptions with(int h, int v, bool progressive = false, int restart = 0, bool optimise = false,
                   JpegColour colour = JpegColour::automatic) {
    return pictor_test::encodeWith(75, h, v, progressive, restart, optimise, colour);
}

// Sizes that leave partial blocks and MCUs at the right and bottom edges.
const Seed kSeeds[] = {
    {.name = "444", .width = 37, .height = 21, .components = 3, .options = with(1, 1)},
    {.name = "422", .width = 37, .height = 21, .components = 3, .options = with(2, 1)},
    {.name = "440", .width = 37, .height = 21, .components = 3, .options = with(1, 2)},
    {.name = "420", .width = 37, .height = 21, .components = 3, .options = with(2, 2)},
    {.name = "411", .width = 45, .height = 16, .components = 3, .options = with(4, 1)},
    {.name = "grey", .width = 30, .height = 19, .components = 1, .options = with(1, 1)},
    {.name = "420-restart", .width = 64, .height = 48, .components = 3, .options = with(2, 2, false, 2)},
    {.name = "422-optimised", .width = 40, .height = 24, .components = 3, .options = with(2, 1, false, 0, true)},
    {.name = "420-progressive", .width = 37, .height = 21, .components = 3, .options = with(2, 2, true)},
    {.name = "444-progressive-restart", .width = 48, .height = 32, .components = 3,
     .options = with(1, 1, true, 3)},
    {.name = "grey-progressive", .width = 30, .height = 19, .components = 1, .options = with(1, 1, true)},
    {.name = "rgb", .width = 24, .height = 16, .components = 3, .options = with(1, 1, false, 0, false, JpegColour::rgb)},
    {.name = "cmyk", .width = 24, .height = 16, .components = 4,
     .options = with(1, 1, false, 0, false, JpegColour::cmyk)},
    {.name = "ycck", .width = 24, .height = 16, .components = 4,
     .options = with(2, 2, false, 0, false, JpegColour::ycck)},
};

}  // namespace

// Removes the corpus folder before recreating it, so files no longer listed in kSeeds do not
// linger.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    std::filesystem::remove_all(corpus);
    std::filesystem::create_directories(corpus);
    // Counts up once per seed, so each picture gets different contents but the same contents on
    // every run: "444" gets 1 and "ycck" gets 14.
    uint32_t sceneSeed = 1;
    for (const Seed& seed : kSeeds) {
        const auto scene = pictor_test::makeScene(seed.width, seed.height, seed.components, sceneSeed++);
        const std::vector<uint8_t> jpeg = pictor_test::encodeJpeg(scene, seed.options);
        // An empty encoding stops the run with exit code 1, and the pictures written before it
        // stay in the folder.
        if (jpeg.empty()) {
            std::fprintf(stderr, "the picture maker made no %s picture\n", seed.name);
            return 1;
        }
        std::ofstream(corpus / (std::string(seed.name) + ".jpg"), std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    return 0;
}
