// Tessel's pictures judged by ffmpeg: decoded frames match ffmpeg's own
// decoding of the same stream, and a frame saved with its header is a bitmap
// file that ffprobe reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "decoders/tessel/Tessel.h"
#include "tests/tessel/TesselTestSupport.h"

using namespace tesseltest;
namespace fs = std::filesystem;

namespace {

// Splits PATH on ':' and returns the first entry that is a regular file with the owner-execute bit
// set. Empty entries are skipped, and filesystem errors only make a candidate fail. The result is
// nullopt when PATH is unset or nothing matches.
std::optional<fs::path> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        const fs::path candidate = fs::path(folder) / program;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) &&
            (fs::status(candidate, error).permissions() & fs::perms::owner_exec) != fs::perms::none)
            return candidate;
    }
    return std::nullopt;
}

// Single quotes keep a temporary path with spaces as one word in the shell line that std::system
// runs.
std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An ifstream that fails to open reads as no bytes, so a missing file gives an empty vector rather
// than an error.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Peak signal-to-noise ratio, with a peak of 255, over all bytes taken as one signal. For example,
// every byte off by one gives squared = bytes, so 10·log10(65025) is about 48.1 dB, which passes
// the 40 dB bar below.
double psnr(const uint8_t* a, const uint8_t* b, size_t bytes) {
    double squared = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const double d = double(a[i]) - double(b[i]);
        squared += d * d;
    }
    // Identical buffers would divide by zero; infinity passes any EXPECT_GE threshold.
    if (squared == 0) return INFINITY;
    return 10.0 * std::log10(255.0 * 255.0 * double(bytes) / squared);
}

// Each test gets its own temporary folder and decoder handle, and TearDown removes both even after
// a failed assertion.
class FfmpegJudge : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // A random number keeps separate runs apart. create_directories does not fail on a folder
        // that already exists, so such a folder is reused.
        folder_ = fs::temp_directory_path() / ("tessel-test-" + std::to_string(seed()));
        fs::create_directories(folder_);
        handle_ = GetXvidDecoder();
    }
    void TearDown() override {
        DeleteXvidDecoder(handle_);
        fs::remove_all(folder_);
    }
    // Records a non-fatal failure and returns an empty path; each caller asserts on empty so the
    // test stops there.
    fs::path tool(const std::string& name) {
        const auto found = findOnPath(name);
        if (!found) ADD_FAILURE() << name << " was not found on PATH; scripts/setup installs it";
        return found.value_or(fs::path());
    }
    // Runs the command with its standard output going to a file; returns that output.
    std::string run(const std::string& command) {
        const fs::path out = folder_ / "command-output.txt";
        // '2>&1' comes after the file redirect, so error messages land in the same file and show
        // up in the failure message.
        const int status = std::system((command + " > " + quoted(out) + " 2>&1").c_str());
        const auto bytes = readFile(out);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(status, 0) << command << "\n" << text;
        return text;
    }

    fs::path folder_;
    int handle_ = 0;
};

}  // namespace

TEST_F(FfmpegJudge, DecodedFramesMatchFfmpegsDecoding) {
    const fs::path ffmpeg = tool("ffmpeg");
    ASSERT_FALSE(ffmpeg.empty());
    const auto& group = palGroup();
    const fs::path stream = folder_ / "group.m4v";
    const fs::path reference = folder_ / "reference.bgr";
    writeFile(stream, group.elementaryStream());
    // Bottom-up B, G, R rows, as Tessel writes them.
    run(quoted(ffmpeg) + " -v error -y -f m4v -i " + quoted(stream) +
        " -vf vflip -pix_fmt bgr24 -f rawvideo " + quoted(reference));
    const std::vector<uint8_t> expected = readFile(reference);
    // ffmpeg must give one bottom-up BGR picture per frame: 720·576·3 = 1244160 bytes each, so six
    // frames give 7464960 bytes.
    ASSERT_EQ(expected.size(), kPictureBytes * group.frames.size());

    auto output = sentinelBuffer(kBitmapBytes);
    // The sequence header only sets the picture size; its result is not checked.
    decodeEx(handle_, group.sequenceHeader, output);
    for (size_t i = 0; i < group.frames.size(); ++i) {
        SCOPED_TRACE(i);
        // ASSERT ends the loop at the first frame that gives no picture, since the comparison
        // would otherwise judge stale output.
        ASSERT_GT(decodeEx(handle_, group.frames[i], output), 0);
        // The bitmap header is skipped, so picture i is compared with the i-th block of the ffmpeg
        // output.
        EXPECT_GE(psnr(output.data() + TESSEL_BITMAP_HEADER_BYTES, expected.data() + i * kPictureBytes, kPictureBytes),
                  40.0);
    }
}

TEST_F(FfmpegJudge, FrameSavedWithItsHeaderOpensAsABitmap) {
    const fs::path ffprobe = tool("ffprobe");
    ASSERT_FALSE(ffprobe.empty());
    const auto& group = palGroup();
    auto output = sentinelBuffer(kBitmapBytes);
    decodeEx(handle_, group.sequenceHeader, output);
    // After the first frame the buffer holds a header and a picture; it is saved unchanged as the
    // .bmp file.
    decodeEx(handle_, group.frames[0], output);
    const fs::path bitmap = folder_ / "frame.bmp";
    writeFile(bitmap, output);

    const std::string probe = run(quoted(ffprobe) +
                                  " -v error -show_entries stream=codec_name,width,height,pix_fmt"
                                  " -of default=noprint_wrappers=1 " +
                                  quoted(bitmap));
    // ffprobe reads the width, height and pixel format only from the saved header, so the exact
    // text checks the header against the picture.
    EXPECT_EQ(probe, "codec_name=bmp\nwidth=720\nheight=576\npix_fmt=bgr24\n");
}
