// One open AVI file: a video stream of our Microsoft Video 1 frames and, when
// the recording has sound, one mu-law sound stream, written through
// libavformat's AVI muxer. Both streams are declared when the file is made,
// since the muxer writes every stream header before the first chunk.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "export/avi/MsVideo1Encoder.h"
#include "export/avi/PixelView.h"
#include "export/avi/TMuLawWavHeader.h"

struct AVFormatContext;
struct AVStream;
struct AVPacket;

namespace exporting {

// What CloseAviFile answers for a missing handle.
inline constexpr uint32_t kAviErrBadHandle = 0x8004406C;
inline constexpr int kKeyFrameEvery = 20;

// The video stream header and the compressor options of a file.
struct AviVideoFormat {
    int width = 0;  // the frame rectangle
    int height = 0;
    int rate = 0;  // frames a second
    int quality = 10000;
    int keyFrameEvery = kKeyFrameEvery;  // 1 makes every frame a key frame
};

// The export dialog's quality position 1 to 10 as the compressor's quality:
// 7700, 8000, 8200, ... 10000.
constexpr int aviQualityFromPosition(int position) { return position * 25 / 10 * 100 + 7500; }

struct TAviFileHandle {
    AVFormatContext* AviFile = nullptr;
    WaveFormatEx AudioFormat;  // all zero for a file without sound
    AVStream* AudioStream = nullptr;
    AVStream* VideoStream = nullptr;
    std::unique_ptr<MsVideo1Encoder> CompressedStream;
    int64_t AudioPosition = 0;  // samples written

    int frameRate = 0;
    int64_t lastFramePosition = -1;
    int64_t chunks = 0;  // chunks written, empty ones included
    AVPacket* packet = nullptr;
    std::vector<uint8_t> frameBytes;
};

// Creates (or replaces) the file with its streams and writes their headers.
// Returns nullptr, leaving no open file, when the file or a stream cannot be
// made or the frame size does not suit the encoder.
TAviFileHandle* CreateAviFile(const std::string& fileName, const AviVideoFormat& video,
                              const WaveFormatEx* audioFormat);

// Finishes the file (index and lengths) and frees the handle. Returns 0, or
// kAviErrBadHandle for a null handle.
uint32_t CloseAviFile(TAviFileHandle* handle);

// Encodes the picture and writes it as the frame at the position, which
// counts frames from the start of the file; the positions before it that
// hold no frame become empty chunks, so playing time follows the positions.
// A position at or before the last frame written goes to the next one, as a
// position holds one frame. Returns false when the picture is refused.
bool writeAviFrame(TAviFileHandle& handle, int64_t position, const PixelView& picture);

// Appends sound bytes at the handle's sound position. Returns false when the
// file has no sound stream or the write fails.
bool writeAviAudio(TAviFileHandle& handle, std::span<const uint8_t> bytes);

// The frame that writeAviFrame would place at this position.
int64_t nextFramePosition(const TAviFileHandle& handle, int64_t position);

// An upper bound of the file's size once it is closed, after writing a
// further chunk of this many bytes preceded by this many empty chunks.
uint64_t aviSizeAfter(const TAviFileHandle& handle, size_t chunkBytes, int64_t emptyChunks);

}  // namespace exporting
