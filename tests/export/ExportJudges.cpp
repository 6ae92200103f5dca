// The ffprobe, ffmpeg and djpeg verdicts on exported files, and Qt's view of
// their pictures.
#include "tests/export/ExportJudges.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace exporttest {

// ffprobe prints one CSV line for the first video stream, such as "352,288,30/1". The shape is
// filled only when all three fields parse. Otherwise it stays at zero width and height and an
// empty rate. %31s stops at whitespace and leaves room in the 32-byte buffer for the terminator.
StreamShape videoShape(const std::string& avi) {
    const ToolRun run =
        runTool("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate -of csv=p=0 " +
                quoted(avi));
    StreamShape shape;
    char rate[32] = {};
    if (std::sscanf(run.out.c_str(), "%d,%d,%31s", &shape.width, &shape.height, rate) == 3) shape.rate = rate;
    return shape;
}

testing::AssertionResult carriesMuLawSound(const std::string& avi, int sampleRate, int channels) {
    const std::vector<ProbedStream> streams = probeStreams(avi);
    // The video stream is expected first and the sound second. Any other count fails here, before
    // streams[1] is read.
    if (streams.size() != 2) return testing::AssertionFailure() << streams.size() << " streams";
    const ProbedStream& sound = streams[1];
    if (sound.codecName == "pcm_mulaw" && sound.sampleRate == sampleRate && sound.channels == channels)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "sound " << sound.codecName << " at " << sound.sampleRate << " a second, "
                                       << sound.channels << " channels";
}

std::vector<int64_t> framePositions(const std::string& avi) {
    std::vector<int64_t> pts;
    // Packets of size 0 are skipped, so only packets that hold bytes count as frames.
    for (const ProbedPacket& p : probePackets(avi, "v"))
        if (p.size > 0) pts.push_back(p.pts);
    return pts;
}

testing::AssertionResult decodesCleanly(const std::string& avi) {
    // -xerror makes ffmpeg stop with a nonzero exit at its first error. With -v error, anything on
    // stderr is an error message, so an empty stderr is required as well as exit 0. The null muxer
    // writes nothing.
    const ToolRun run = runTool("ffmpeg -v error -xerror -i " + quoted(avi) + " -f null -");
    if (run.exitCode == 0 && run.err.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "ffmpeg ended with " << run.exitCode << " on " << avi << ": " << run.err;
}

std::vector<uint8_t> aviSound(const std::string& avi) {
    // -c copy with the raw mulaw muxer sends the stored sound bytes unconverted to standard
    // output. When ffmpeg writes nothing there, the result is an empty vector.
    const ToolRun copy = runTool("ffmpeg -v error -i " + quoted(avi) + " -map 0:a -c copy -f mulaw -");
    return {copy.out.begin(), copy.out.end()};
}

// The AVI demuxer gives a sound stream no duration of its own: its length in
// samples (frames of one sample a channel) over its rate is how long it lasts.
AviDurations aviDurations(const std::string& avi) {
    // csv with p=0:nk=0 prints one line per stream of comma-separated key=value pairs. For a sound
    // line with nb_frames=16000 and sample_rate=8000, the sound lasts 16000 / 8000 = 2.0 seconds.
    const ToolRun run =
        runTool("ffprobe -v error -show_entries stream=codec_type,duration,nb_frames,sample_rate -of csv=p=0:nk=0 " +
                quoted(avi));
    AviDurations durations;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::map<std::string, std::string> fields;
        std::istringstream parts(line);
        for (std::string part; std::getline(parts, part, ',');) {
            const size_t eq = part.find('=');
            if (eq != std::string::npos) fields[part.substr(0, eq)] = part.substr(eq + 1);
        }
        // Only the first video line with a nonzero duration counts. atof gives 0 for a missing
        // field or "N/A", so such a line leaves the duration at 0.
        if (fields["codec_type"] == "video" && durations.video == 0)
            durations.video = std::atof(fields["duration"].c_str());
        const double rate = std::atof(fields["sample_rate"].c_str());
        // rate > 0 keeps a sound line with no sample rate from dividing by zero.
        if (fields["codec_type"] == "audio" && durations.sound == 0 && rate > 0)
            durations.sound = std::atof(fields["nb_frames"].c_str()) / rate;
    }
    return durations;
}

std::vector<std::string> aviParts(const std::string& base) {
    std::vector<std::string> parts;
    // Numbering starts at 0 and stops at the first missing number. With base_0, base_1 and base_3
    // present, two parts are returned. With no base_0.avi, none are returned.
    for (;;) {
        const std::string part = base + "_" + std::to_string(parts.size()) + ".avi";
        if (!std::filesystem::exists(part)) return parts;
        parts.push_back(part);
    }
}

void expectPlayableAvi(const std::string& avi, const std::string& what) {
    const std::vector<ProbedStream> streams = probeStreams(avi);
    // ASSERT_FALSE returns from this helper when there are no streams, so streams[0] is never read
    // from an empty vector.
    ASSERT_FALSE(streams.empty()) << what;
    EXPECT_EQ(streams[0].codecName, "msvideo1") << what;
    EXPECT_TRUE(decodesCleanly(avi)) << what;
}

std::string numberedName(size_t n) {
    char name[32];
    // %06zu pads to six digits, so 12 gives "000012.jpg". The 32-byte buffer holds any size_t
    // value.
    std::snprintf(name, sizeof name, "%06zu.jpg", n);
    return name;
}

std::vector<std::string> numberedNames(size_t count, size_t first) {
    std::vector<std::string> names;
    // A count of 3 from first 5 gives 000005.jpg, 000006.jpg and 000007.jpg.
    for (size_t n = first; n < first + count; ++n) names.push_back(numberedName(n));
    return names;
}

uint8_t xorOf(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    uint8_t x = 0;
    // XOR over the half-open range [from, to). from == to gives 0, and the caller must keep to
    // within the vector.
    for (size_t i = from; i < to; ++i) x ^= bytes[i];
    return x;
}

testing::AssertionResult checkBytesRight(const std::vector<uint8_t>& file) {
    // The 64-byte minimum guarantees that bytes 6, 7 and 12 to 19 exist. A file of exactly 64
    // bytes has a picture check of 0.
    if (file.size() < 64) return testing::AssertionFailure() << "only " << file.size() << " bytes";
    const uint8_t header = xorOf(file, 12, 20), picture = xorOf(file, 64, file.size());
    if (file[6] == header && file[7] == picture) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "check bytes " << int(file[6]) << " and " << int(file[7]) << ", not "
                                       << int(header) << " and " << int(picture);
}

testing::AssertionResult carriesHeaderOf(const std::vector<uint8_t>& file, const std::vector<uint8_t>& record) {
    if (file.size() < 64 || record.size() < 64) return testing::AssertionFailure() << "shorter than a header";
    for (size_t i = 0; i < 64; ++i)
        if (i != 6 && i != 7 && file[i] != record[i])
            return testing::AssertionFailure() << "byte " << i << " is " << int(file[i]) << ", not " << int(record[i]);
    return testing::AssertionSuccess();
}

DjpegResult expectExportedJpeg(const std::vector<uint8_t>& file, const std::string& name) {
    if (file.size() < 64) {
        ADD_FAILURE() << name << " holds " << file.size() << " bytes, less than a recorder's header";
        // A file too short for the header gets a default DjpegResult after the failure is added.
        return {};
    }
    // The file must start with FF D8 (JPEG start of image), then FF E0 (APP0), then the segment
    // length 0x003E, which is 62.
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 6),
              (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x3E}))
        << name;
    EXPECT_TRUE(checkBytesRight(file)) << name;
    // djpeg gets its own fresh scratch folder for its work.
    const ScratchDir judge;
    const DjpegResult judged = decodeWithDjpeg(file, judge);
    EXPECT_TRUE(judged.clean) << name;
    return judged;
}

// One shell walks the folder, so that an export of hundreds of pictures
// costs one start of a tool from the test rather than one a picture.
void expectJpegFiles(const std::string& folder, const std::string& what) {
    std::error_code error;
    // The error_code form of is_empty does not throw. A missing folder sets error and fails the
    // expectation instead.
    EXPECT_FALSE(std::filesystem::is_empty(folder, error) || error) << what;
    // Each name that djpeg fails to decode is echoed, so standard output lists every bad file.
    // Each pass of the loop ends with status 0 either way, so the exit code mainly catches a
    // failed cd.
    const ToolRun run =
        runTool("cd " + quoted(folder) +
                " && for f in *; do djpeg -pnm -outfile /dev/null \"$f\" 2>/dev/null || echo \"$f\"; done");
    EXPECT_EQ(run.exitCode, 0) << what;
    EXPECT_EQ(run.out, "") << what << ": djpeg did not decode these cleanly";
}

QImage decodedJpeg(const uint8_t* bytes, size_t size) {
    QImage picture;
    // When decoding fails, loadFromData leaves the image null. The size is narrowed to int for Qt.
    picture.loadFromData(bytes, int(size), "JPEG");
    return picture;
}

QImage decodedJpeg(const std::vector<uint8_t>& bytes) { return decodedJpeg(bytes.data(), bytes.size()); }

std::vector<uint8_t> bgrOf(const QImage& picture) {
    // RGB888 stores R, G, B per pixel, and the loop swaps these to B, G, R. Scan lines may be
    // padded past width * 3 bytes, so each row is read through constScanLine rather than as one
    // block.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> bgr;
    bgr.reserve(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y) {
        const uint8_t* row = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) bgr.insert(bgr.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    return bgr;
}

QImage imageOfBgr(const std::vector<uint8_t>& bgr, int width, int height) {
    // This QImage constructor only wraps bgr's memory. copy() gives an image that owns its pixels
    // and outlives bgr. bgr must hold at least width * height * 3 bytes.
    return QImage(bgr.data(), width, height, width * 3, QImage::Format_BGR888).copy();
}

}  // namespace exporttest
