// What an exported file must be, judged from outside: an AVI by ffprobe and
// ffmpeg (its shape, where its frames lie, its sound, whether it plays), a
// numbered JPEG file by its recorder's header, its check bytes and djpeg,
// and the pictures of either as Qt decodes them, for comparing with a
// picture composed by hand.
#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/export/ExportTestSupport.h"
#include "tests/storage/DjpegJudge.h"

namespace exporttest {

// ---------------------------------------------------------------------------------------------
// AVI files.

struct StreamShape {
    int width = 0;
    int height = 0;
    std::string rate;  // frames a second as ffprobe gives it: "30/1"

    bool operator==(const StreamShape&) const = default;
    friend void PrintTo(const StreamShape& s, std::ostream* out) {
        *out << s.width << " x " << s.height << " at " << s.rate;
    }
};
// The first video stream's size and rate.
StreamShape videoShape(const std::string& avi);

// The file holds its video and, as its second stream, mu-law sound of the
// rate and channels.
testing::AssertionResult carriesMuLawSound(const std::string& avi, int sampleRate, int channels);

// The positions of the frames that carry a picture.
std::vector<int64_t> framePositions(const std::string& avi);

// ffmpeg decodes every frame without an error or a warning; when it does
// not, what ffmpeg said.
testing::AssertionResult decodesCleanly(const std::string& avi);

// The sound stream's bytes as stored, copied out by ffmpeg.
std::vector<uint8_t> aviSound(const std::string& avi);

// How long the first video stream and the first sound stream last, in
// seconds, as ffprobe gives them; 0 for a stream the file does not have.
struct AviDurations {
    double video = 0;
    double sound = 0;
};
AviDurations aviDurations(const std::string& avi);

// The parts an export split at its size cap: base_0.avi, base_1.avi, ... as
// long as they follow one another.
std::vector<std::string> aviParts(const std::string& base);

// An AVI as an operator's export leaves it: a Microsoft Video 1 stream first
// and frames ffmpeg decodes cleanly.
void expectPlayableAvi(const std::string& avi, const std::string& what);

// ---------------------------------------------------------------------------------------------
// Numbered JPEG files.

// The name of picture n of a sequence: "000012.jpg".
std::string numberedName(size_t n);
// The names of `count` pictures from number `first` on.
std::vector<std::string> numberedNames(size_t count, size_t first = 0);

uint8_t xorOf(const std::vector<uint8_t>& bytes, size_t from, size_t to);
// Byte 6 is the XOR of bytes 12 to 19, byte 7 that of every byte from 64 on.
testing::AssertionResult checkBytesRight(const std::vector<uint8_t>& file);

// The file carries the record's 64-byte recorder header, but for the two
// check bytes.
testing::AssertionResult carriesHeaderOf(const std::vector<uint8_t>& file, const std::vector<uint8_t>& record);

// A file as every exported picture must be: the recorder's 64-byte header
// opening with a JPEG's start and an APP0 segment of 62 bytes, its check
// bytes right, a JPEG djpeg decodes cleanly. The result is djpeg's reading.
DjpegResult expectExportedJpeg(const std::vector<uint8_t>& file, const std::string& name);

// A folder of pictures as an operator's export leaves it: at least one file,
// each a JPEG djpeg decodes cleanly.
void expectJpegFiles(const std::string& folder, const std::string& what);

// ---------------------------------------------------------------------------------------------
// Pictures to compare.

// A JPEG as Qt's own decoder gives it; a null image when it does not decode.
QImage decodedJpeg(const uint8_t* bytes, size_t size);
QImage decodedJpeg(const std::vector<uint8_t>& bytes);

// Blue, green, red of every pixel, rows from the top, as ffmpeg's bgr24.
std::vector<uint8_t> bgrOf(const QImage& picture);
QImage imageOfBgr(const std::vector<uint8_t>& bgr, int width, int height);

}  // namespace exporttest
