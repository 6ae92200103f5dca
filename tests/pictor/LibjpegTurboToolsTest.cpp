// PICTOR against libjpeg-turbo's own tools, outside our process: cjpeg and
// jpegtran make a corpus at test time (every sampling PICTOR takes, coarse to
// lossless qualities with and without 8-bit tables, progressive scans with
// successive approximation, restart intervals, optimised tables, odd sizes,
// trailing bytes, cut files), and djpeg with its accurate integer transform
// on its plain C path (its own vector routines are not exact for every
// coefficient) is the judge. Where PICTOR takes a stream, its plain and its
// vector routines give djpeg's samples, except that a cut picture shows
// black where its data never reached.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DecoderHarness.h"
#include "LoadedBitmap.h"
#include "PictureMaker.h"
#include "ScratchFolder.h"

namespace pictor_test {
namespace {

// std::system gives 0 only when the shell command exits with status 0, so any tool warning status
// also counts as failure here; stderr is thrown away.
bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// Reads the whole file; a file that cannot be opened gives an empty vector, which readPnm then
// turns into a Judged with ok false.
std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The ofstream is a temporary, closed and flushed at the end of this statement, so the file is
    // complete before any tool runs.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// cjpeg's input: a grey PGM or a colour PPM of the scene.
void writeScene(const std::string& path, const Scene& scene)
{
    // A 61 x 37 colour scene gives the header "P6\n61 37\n255\n"; samples follow with no row
    // padding, so scene.samples must hold width * height * components bytes.
    const std::string header = std::string(scene.components == 1 ? "P5" : "P6") + "\n" +
                               std::to_string(scene.width) + " " + std::to_string(scene.height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), scene.samples.begin(), scene.samples.end());
    writeBytes(path, bytes);
}

// djpeg's output as B, G, R pixels, grey ones with three equal bytes.
struct Judged {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
};

// Takes only binary P5 or P6 with a maximum of 255. Any other form, a PNM comment line (number
// returns 0 when no digit follows), or a sample count that does not match width * height *
// channels leaves ok false.
Judged readPnm(const std::vector<uint8_t>& bytes)
{
    Judged judged;
    size_t at = 0;
    auto number = [&] {
        while (at < bytes.size() && std::isspace(bytes[at])) ++at;
        int value = 0;
        while (at < bytes.size() && std::isdigit(bytes[at])) value = value * 10 + (bytes[at++] - '0');
        return value;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return judged;
    const int channels = bytes[1] == '5' ? 1 : 3;
    at = 2;
    judged.width = number();
    judged.height = number();
    if (number() != 255) return judged;
    // Skips the single whitespace byte that ends the header before the samples.
    ++at;
    const size_t pixels = size_t(judged.width) * size_t(judged.height);
    // The byte count must match exactly, so djpeg output that is short or has extra bytes is
    // rejected.
    if (bytes.size() - at != pixels * channels) return judged;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &bytes[at + i * channels];
        // For colour, channels is 3 and the bytes R, G, B are stored as p[2], p[1], p[0]. For
        // grey, channels is 1 and p[0] is stored three times.
        judged.bgr.insert(judged.bgr.end(), {p[channels - 1], p[channels == 3 ? 1 : 0], p[0]});
    }
    judged.ok = true;
    return judged;
}

// What make does to cjpeg's stream before PICTOR and djpeg see it.
enum class After { nothing, jpegtranProgressive, jpegtranRestarts, trailingBytes, cutEarly, cutLate };

struct Picture {
    std::string name;
    int width;
    int height;
    bool grey;
    std::string cjpeg;  // options
    // The pixel size of one MCU, 8 times the luma sampling factors; compare walks the picture in
    // blocks of this size.
    int mcuWidth;
    int mcuHeight;
    After after = After::nothing;
    bool accepted = true;  // PICTOR decodes the sampling
};

// v is only read when h is 2, so a 1x2 sampling cannot come from here; TallChroma12 therefore
// writes its own -sample option.
const char* samplingOption(int h, int v) { return h == 2 ? (v == 2 ? "-sample 2x2" : "-sample 2x1") : "-sample 1x1"; }

std::vector<Picture> corpus()
{
    struct Sampling {
        const char* name;
        bool grey;
        int h;
        int v;
    };
    // Four samplings with 23 pictures each give 92 pictures; TallChroma12 makes 93.
    const Sampling samplings[] = {{"grey", true, 1, 1}, {"444", false, 1, 1}, {"422", false, 2, 1},
                                  {"420", false, 2, 2}};
    std::vector<Picture> pictures;
    for (const Sampling& s : samplings) {
        auto add = [&](const std::string& what, int width, int height, const std::string& options,
                       After after = After::nothing) {
            pictures.push_back({std::string(s.name) + what, width, height, s.grey,
                                std::string(samplingOption(s.h, s.v)) + " " + options, 8 * s.h, 8 * s.v, after});
        };
        for (const int quality : {1, 50, 95, 100}) {
            // -baseline holds every step to 255. Without it, a low quality such as 1 can give
            // larger steps, which cjpeg writes as 16-bit table entries.
            add("q" + std::to_string(quality), 61, 37, "-quality " + std::to_string(quality) + " -baseline");
            add("q" + std::to_string(quality) + "SixteenBitSteps", 61, 37, "-quality " + std::to_string(quality));
        }
        add("OneByOne", 1, 1, "-quality 75");
        add("SevenByNine", 7, 9, "-quality 75");
        add("ThirtyThreeByOne", 33, 1, "-quality 75");
        add("Progressive", 61, 37, "-quality 90 -progressive");
        add("ProgressiveCoarse", 40, 24, "-quality 5 -progressive");
        // For cjpeg, "-restart N" counts MCU rows, and "-restart NB" counts MCUs, so 2B puts a
        // marker after every two MCUs.
        add("ProgressiveRestarts", 61, 37, "-quality 80 -progressive -restart 2B");
        add("RestartEveryRow", 61, 37, "-quality 75 -restart 1");
        add("RestartEveryThreeMcus", 61, 37, "-quality 75 -restart 3B");
        add("Optimised", 61, 37, "-quality 85 -optimize");
        // make swaps QTABLES255 for the path of a table file whose 64 steps are all 255, the
        // largest an 8-bit table holds.
        add("Steps255", 48, 32, "-quality 50 -baseline -qtables QTABLES255");
        add("JpegtranProgressive", 61, 37, "-quality 75", After::jpegtranProgressive);
        add("JpegtranRestarts", 61, 37, "-quality 75", After::jpegtranRestarts);
        add("TrailingBytes", 61, 37, "-quality 75", After::trailingBytes);
        // 96 and 64 are multiples of 16, so every sampling here fills whole MCUs.
        add("CutEarly", 96, 64, "-quality 75", After::cutEarly);
        add("CutLateWithRestarts", 96, 64, "-quality 75 -restart 2B", After::cutLate);
    }
    // PICTOR is expected to refuse 1x2 luma sampling (accepted is false). The test then only
    // checks that load gives null.
    pictures.push_back({"TallChroma12", 61, 37, false, "-sample 1x2", 8, 16, After::nothing, false});
    return pictures;
}

// Makes the picture's stream with the tools; empty when a tool fails.
std::vector<uint8_t> make(const Picture& picture, const ScratchFolder& folder)
{
    const std::string source = folder.file(picture.name + (picture.grey ? ".pgm" : ".ppm"));
    writeScene(source, makeScene(picture.width, picture.height, picture.grey ? 1 : 3, 17));
    std::string options = picture.cjpeg;
    const std::string tables = "QTABLES255";
    // The token is replaced with the table file's path, so cjpeg reads the steps from a file
    // written in the scratch folder.
    if (const size_t at = options.find(tables); at != std::string::npos) {
        std::string text;
        // 64 steps, eight per line; for example k = 7 ends the first line.
        for (int k = 0; k < 64; ++k) text += k % 8 == 7 ? "255\n" : "255 ";
        writeBytes(folder.file("steps255.txt"), {text.begin(), text.end()});
        options.replace(at, tables.size(), folder.file("steps255.txt"));
    }
    const std::string made = folder.file(picture.name + ".jpg");
    // Any tool failure gives an empty stream, which the test asserts against.
    if (!run("cjpeg " + options + " -outfile " + made + " " + source)) return {};
    const std::string changed = folder.file(picture.name + "-changed.jpg");
    std::vector<uint8_t> jpeg;
    switch (picture.after) {
    case After::jpegtranProgressive:
        if (!run("jpegtran -progressive -outfile " + changed + " " + made)) return {};
        return readBytes(changed);
    case After::jpegtranRestarts:
        if (!run("jpegtran -restart 1 -optimize -outfile " + changed + " " + made)) return {};
        return readBytes(changed);
    case After::trailingBytes:
        jpeg = readBytes(made);
        // 300 bytes are appended after cjpeg's EOI; the picture must still decode undamaged.
        for (int i = 0; i < 300; ++i) jpeg.push_back(static_cast<uint8_t>(i * 37 + 11));
        return jpeg;
    case After::cutEarly:
    case After::cutLate: {
        jpeg = readBytes(made);
        // The cut keeps everything up to the offset firstScanData gives, plus a share of the bytes
        // after it. For example, with 1000 bytes after that offset, an early cut keeps 300 and a
        // late cut keeps 750; EOI is always lost.
        const size_t data = firstScanData(jpeg);
        const double at = picture.after == After::cutEarly ? 0.3 : 0.75;
        jpeg.resize(data + static_cast<size_t>(double(jpeg.size() - data) * at));
        return jpeg;
    }
    case After::nothing:
        return readBytes(made);
    }
    // Reached only for an After value outside the enumerators.
    return {};
}

Judged judge(const std::vector<uint8_t>& jpeg, const std::string& name, const ScratchFolder& folder)
{
    const std::string in = folder.file(name + "-judged.jpg");
    const std::string out = folder.file(name + ".pnm");
    writeBytes(in, jpeg);
    // djpeg ends with status 2 when it warned, as it does for a cut picture:
    // its output says whether it gave a picture.
    run("JSIMD_FORCENONE=1 djpeg -dct int -outfile " + out + " " + in);
    return readPnm(readBytes(out));
}

// PICTOR's samples against djpeg's, MCU by MCU. A cut picture's MCUs may
// instead be black; the count of them is returned.
int compare(const Picture& picture, const HarnessResult& ours, const Judged& judged, bool cut)
{
    const int width = picture.width;
    const int height = picture.height;
    int black = 0;
    for (int top = 0; top < height; top += picture.mcuHeight) {
        for (int left = 0; left < width; left += picture.mcuWidth) {
            bool allBlack = true;
            int differing = 0;
            for (int y = top; y < std::min(height, top + picture.mcuHeight); ++y) {
                for (int x = left; x < std::min(width, left + picture.mcuWidth); ++x) {
                    for (int channel = 0; channel < 3; ++channel) {
                        const size_t at = (size_t(y) * width + x) * 3 + channel;
                        // An MCU counts as black only when every channel of every pixel in it is
                        // zero.
                        allBlack = allBlack && ours.pixels[at] == 0;
                        differing += ours.pixels[at] != judged.bgr[at] ? 1 : 0;
                    }
                }
            }
            // Black MCUs are excused only for cut pictures; elsewhere a black MCU must match djpeg
            // like any other.
            if (cut && allBlack) {
                ++black;
                continue;
            }
            // One failure is reported per MCU rather than one per differing sample.
            EXPECT_EQ(differing, 0) << "samples unlike djpeg's in the MCU at " << left << "," << top;
        }
    }
    return black;
}

TEST(LibjpegTurboTools, PictorGivesDjpegsSamplesOnBothPathsOnTheToolsCorpus)
{
    // When a tool is not on PATH, the test fails rather than being skipped.
    if (!run("command -v cjpeg && command -v djpeg && command -v jpegtran")) {
        GTEST_FAIL() << "cjpeg, djpeg and jpegtran (libjpeg-turbo-progs, scripts/setup) are needed";
    }
    const ScratchFolder folder("pictor-tools");
    int judgedPictures = 0;
    for (const Picture& picture : corpus()) {
        SCOPED_TRACE(picture.name + " (cjpeg " + picture.cjpeg + ")");
        const std::vector<uint8_t> jpeg = make(picture, folder);
        ASSERT_FALSE(jpeg.empty()) << "the tools made no picture";
        const bool cut = picture.after == After::cutEarly || picture.after == After::cutLate;
        const Bitmap bitmap = load(jpeg);
        // Every picture but TallChroma12 must load; a refused picture is not judged further.
        ASSERT_EQ(bitmap != nullptr, picture.accepted);
        if (!bitmap) continue;
        // damaged must be 1 for both cuts and 0 otherwise, including for trailing bytes.
        EXPECT_EQ(bitmap->damaged, cut ? 1 : 0);

        const HarnessResult plain = decodeWithPictor(jpeg, false);
        const HarnessResult vector = decodeWithPictor(jpeg, true);
        // The plain and vector routines must agree byte for byte before either is compared with
        // djpeg.
        ASSERT_EQ(plain.pixels, vector.pixels) << "the plain and the vector routines differ";
        const Judged judged = judge(jpeg, picture.name, folder);
        ASSERT_TRUE(judged.ok) << "djpeg gave no picture";
        // Sizes are asserted before compare, because compare indexes both buffers by the picture's
        // size.
        ASSERT_EQ(judged.width, plain.width);
        ASSERT_EQ(judged.height, plain.height);
        const int black = compare(picture, plain, judged, cut);
        if (cut) {
            EXPECT_GT(black, 0) << "a cut picture shows black where its data ended";
            if (picture.after == After::cutEarly) {
                // Only the early cut must stop short of the last row; the late cut is held only to
                // having some black MCU.
                EXPECT_LT(plain.rowsWritten, plain.height);
            }
        } else {
            EXPECT_EQ(plain.rowsWritten, plain.height);
        }
        ++judgedPictures;
    }
    // At most 92 pictures can be judged, because TallChroma12 never is.
    EXPECT_GT(judgedPictures, 80);
}

}  // namespace
}  // namespace pictor_test
