/*
 * Gives tests an independent decoding to compare with. A group's elementary stream is written into
 * a fresh temporary folder, decoded by the ffmpeg command line into raw B, G, R pictures flipped
 * to bottom-up rows, read back, and the folder is removed. psnr then scores how close two such
 * byte buffers are.
 */
#include "tests/display/Mpeg4Judge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace display_test {
namespace {

namespace fs = std::filesystem;

// Single quotes make the shell take the path as one word.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

std::vector<uint8_t> ffmpegPictures(const mpeg4fixtures::EncodedGroup& group) {
    std::random_device seed;
    // A random number in the folder's name keeps concurrent runs out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("mpeg4-judge-" + std::to_string(seed()));
    fs::create_directories(folder);
    const fs::path stream = folder / "group.m4v";
    const fs::path pictures = folder / "pictures.bgr";
    {
        const std::vector<uint8_t> bytes = group.elementaryStream();
        std::ofstream out(stream, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // -f m4v reads a bare elementary stream, vflip gives the bottom-up row order, and bgr24
    // rawvideo gives a bitmap's byte order; 2>&1 puts ffmpeg's errors into the test output.
    const std::string command = "ffmpeg -v error -y -f m4v -i " + quoted(stream) +
                                " -vf vflip -pix_fmt bgr24 -f rawvideo " + quoted(pictures) + " 2>&1";
    const int status = std::system(command.c_str());
    std::vector<uint8_t> decoded;
    // Any nonzero status leaves the result empty and records a failure, so callers' size checks
    // fail too.
    if (status == 0) {
        std::ifstream in(pictures, std::ios::binary);
        decoded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        ADD_FAILURE() << command << " failed with " << status << "; scripts/setup installs ffmpeg";
    }
    // The folder is removed whether or not the decoding worked.
    fs::remove_all(folder);
    return decoded;
}

double psnr(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    // Different sizes or empty input score 0, which fails any threshold such as 40 dB.
    if (a.size() != b.size() || a.empty()) return 0;
    double squared = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        squared += d * d;
    }
    // Identical pictures give infinity rather than dividing by zero.
    if (squared == 0) return INFINITY;
    // The result is 10·log10(255² / mean squared error); a mean squared error of 6.5 gives
    // 10·log10(10004), about 40.0 dB.
    return 10.0 * std::log10(255.0 * 255.0 * double(a.size()) / squared);
}

}  // namespace display_test
