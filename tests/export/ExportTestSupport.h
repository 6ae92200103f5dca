// What the export tests share: pictures as the export hands them over
// (32-bit, rows from the top), and ffprobe and ffmpeg as outside judges of
// the files written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/avi/PixelView.h"

namespace exporttest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgrx;  // rows from the top, no padding

    exporting::PixelView view() const { return {bgrx.data(), width, height, size_t(width) * 4, 4, false}; }
    // Blue, green, red of every pixel, rows from the top: what ffmpeg's bgr24 output holds.
    std::vector<uint8_t> bgr() const;
};

// A scene like a camera's: gradients, edges, texture and noise.
Picture photoLike(int width, int height, uint32_t seed);
// The media writer's moving picture number index.
Picture moving(int width, int height, uint32_t index);
Picture solid(int width, int height, uint8_t r, uint8_t g, uint8_t b);

struct ToolRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};
// Runs a shell command line; the caller quotes its arguments.
ToolRun runTool(const std::string& commandLine);
std::string quoted(const std::string& path);

struct ProbedStream {
    std::string codecType;
    std::string codecName;
    std::string codecTag;
    int sampleRate = 0;
    int channels = 0;
};
std::vector<ProbedStream> probeStreams(const std::string& path);

struct ProbedPacket {
    int64_t pts = 0;
    int64_t size = 0;
    bool key = false;
};
// The packets of the first stream of a kind ("v" or "a").
std::vector<ProbedPacket> probePackets(const std::string& path, const std::string& kind);

// Every coded picture of the file as ffmpeg decodes it, bgr24 rows from the top.
std::vector<std::vector<uint8_t>> decodeFrames(const std::string& path, int width, int height);

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

std::vector<uint8_t> readWholeFile(const std::string& path);

}  // namespace exporttest
