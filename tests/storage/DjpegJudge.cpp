/*
 * Writes the bytes to judge.jpg in the scratch folder, runs djpeg to turn them into judge.pnm, and
 * reports whether djpeg exited with status 0 and the width and height from the output's header.
 */
#include "tests/storage/DjpegJudge.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

DjpegResult decodeWithDjpeg(const std::vector<uint8_t>& jpeg, const ScratchDir& scratch) {
    const std::string in = scratch.file("judge.jpg");
    const std::string out = scratch.file("judge.pnm");
    {
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    // Removes any earlier output so a failed run cannot report the size of a previous picture.
    std::filesystem::remove(out);
    DjpegResult result;
    const std::string command = "djpeg -pnm -outfile '" + out + "' '" + in + "' 2>/dev/null";
    result.clean = std::system(command.c_str()) == 0;
    std::ifstream pnm(out, std::ios::binary);
    std::string magic;
    // Only a binary PNM header (P6 colour or P5 grey) keeps its size; any other magic leaves width
    // and height at 0, as does an output that is missing or cannot be read.
    if (pnm >> magic >> result.width >> result.height && magic != "P6" && magic != "P5") result.width = result.height = 0;
    return result;
}
