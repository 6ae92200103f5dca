// Test pictures and the ffprobe/ffmpeg calls.
#include "tests/export/ExportTestSupport.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

#include "tests/pictor/PictureMaker.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/SyntheticPicture.h"

namespace exporttest {
namespace {

// rgb holds packed R, G, B bytes and must have width * height * 3 of them. Each pixel becomes B,
// G, R and a zero fourth byte.
Picture fromRgb(int width, int height, const std::vector<uint8_t>& rgb) {
    Picture p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        p.bgrx[4 * i] = rgb[3 * i + 2];
        p.bgrx[4 * i + 1] = rgb[3 * i + 1];
        p.bgrx[4 * i + 2] = rgb[3 * i];
        p.bgrx[4 * i + 3] = 0;
    }
    return p;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<uint8_t> Picture::bgr() const {
    std::vector<uint8_t> out;
    out.reserve(size_t(width) * size_t(height) * 3);
    // Drops every fourth byte of bgrx, leaving packed B, G, R.
    for (size_t i = 0; i < bgrx.size(); i += 4) out.insert(out.end(), &bgrx[i], &bgrx[i] + 3);
    return out;
}

Picture photoLike(int width, int height, uint32_t seed) {
    // makeScene's samples are taken as packed RGB of the given size.
    return fromRgb(width, height, pictor_test::makeScene(width, height, 3, seed).samples);
}

Picture moving(int width, int height, uint32_t index) {
    return fromRgb(width, height, mediawriter::movingPicture(width, height, index, 1));
}

Picture solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    // The pixel count is computed in int here.
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
    return fromRgb(width, height, rgb);
}

// Single quotes keep a path with spaces as one shell word.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// The command runs through the shell with stdout and stderr redirected into files in a fresh
// scratch folder, which are then read back. A shell that did not exit normally, for example one
// ended by a signal, gives exit code -1.
ToolRun runTool(const std::string& commandLine) {
    ScratchDir scratch;
    const std::string out = scratch.file("out"), err = scratch.file("err");
    const int status = std::system((commandLine + " >" + quoted(out) + " 2>" + quoted(err)).c_str());
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readAll(out);
    run.err = readAll(err);
    return run;
}

std::vector<ProbedStream> probeStreams(const std::string& path) {
    // default=nw=1 prints one key=value line per field without section wrappers.
    const ToolRun run = runTool(
        "ffprobe -v error -show_entries "
        "stream=index,codec_type,codec_name,codec_tag_string,sample_rate,channels "
        "-of default=nw=1 " +
        quoted(path));
    std::vector<ProbedStream> streams;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        // Each index line starts a new stream, and the lines after it fill that stream. Lines
        // before the first index line are dropped. atoi gives 0 for a missing or non-numeric rate
        // or channel count.
        if (key == "index") streams.emplace_back();
        if (streams.empty()) continue;
        ProbedStream& s = streams.back();
        if (key == "codec_type") s.codecType = value;
        if (key == "codec_name") s.codecName = value;
        if (key == "codec_tag_string") s.codecTag = value;
        if (key == "sample_rate") s.sampleRate = std::atoi(value.c_str());
        if (key == "channels") s.channels = std::atoi(value.c_str());
    }
    return streams;
}

std::vector<ProbedPacket> probePackets(const std::string& path, const std::string& kind) {
    // kind is a stream type such as "v" or "a", and :0 picks the first stream of that type. Each
    // line reads pts,size,flags. A line whose pts does not parse as a number is skipped, and a K
    // as the first flag marks a key packet.
    const ToolRun run = runTool("ffprobe -v error -select_streams " + kind +
                                ":0 -show_entries packet=pts,size,flags -of csv=p=0 " + quoted(path));
    std::vector<ProbedPacket> packets;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        ProbedPacket p;
        char flags[8] = {};
        if (std::sscanf(line.c_str(), "%" SCNd64 ",%" SCNd64 ",%7s", &p.pts, &p.size, flags) != 3) continue;
        p.key = flags[0] == 'K';
        packets.push_back(p);
    }
    return packets;
}

std::vector<std::vector<uint8_t>> decodeFrames(const std::string& path, int width, int height) {
    const ToolRun run =
        runTool("ffmpeg -v error -i " + quoted(path) + " -map 0:v -fps_mode passthrough -f rawvideo -pix_fmt bgr24 -");
    const size_t frameBytes = size_t(width) * size_t(height) * 3;
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + frameBytes <= run.out.size(); at += frameBytes)
        frames.emplace_back(run.out.begin() + long(at), run.out.begin() + long(at + frameBytes));
    return frames;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double squared = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        squared += d * d;
    }
    if (squared == 0) return INFINITY;
    // PSNR is 10 log10(255² · n / Σd²). Every byte off by one gives 10 · log10(65025), about 48.1
    // dB. Unequal or empty inputs give 0, and identical ones give infinity.
    return 10.0 * std::log10(255.0 * 255.0 * double(a.size()) / squared);
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
    // Reads in binary mode. A missing file gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace exporttest
