#include "OutsideEncoders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BenchPhotographs.h"
#include "ScratchFolder.h"

namespace pictorbench {

namespace {

namespace fs = std::filesystem;

// The encoders' files, in a folder that goes when the program ends.
const pictor_test::ScratchFolder& scratch()
{
    static const pictor_test::ScratchFolder folder("pictor-bench");
    return folder;
}

bool writePpm(const std::string& path, const QImage& photo)
{
    const std::string header =
        "P6\n" + std::to_string(photo.width()) + " " + std::to_string(photo.height()) + "\n255\n";
    const std::vector<uint8_t> rgb = benchphotographs::packedRgb(photo);
    std::ofstream out(path, std::ios::binary);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ffmpeg's MJPEG steps are its quantiser scale times the standard tables:
// scale 3 writes about what libjpeg's quality 75 to 80 does, 2 about 85 to
// 90 and 1 (below its usual floor) about 95.
int ffmpegScaleFor(int quality) { return quality >= 95 ? 1 : quality >= 85 ? 2 : 3; }

std::string commandFor(OutsideEncoder encoder, const std::string& in, const std::string& out, int lumaV,
                       int quality)
{
    if (encoder == OutsideEncoder::ffmpeg) {
        // ffmpeg writes its 4:2:2 with chroma sampled 1 x 2 under luma 2 x 2,
        // which PICTOR does not take: 4:2:0 only.
        const std::string scale = std::to_string(ffmpegScaleFor(quality));
        return "ffmpeg -v error -y -i " + in + " -pix_fmt yuvj420p -qmin 1 -q:v " + scale +
               " -frames:v 1 -f mjpeg " + out;
    }
    return "convert " + in + " -quality " + std::to_string(quality) + " -sampling-factor " +
           (lumaV == 2 ? "2x2 " : "2x1 ") + out;
}

}  // namespace

std::vector<uint8_t> encodeOutside(OutsideEncoder encoder, const QImage& photo, int lumaV, int quality)
{
    if (encoder == OutsideEncoder::ffmpeg && lumaV != 2) return {};
    static int made = 0;
    const std::string name = std::to_string(made++);
    const std::string in = scratch().file(name + ".ppm");
    const std::string out = scratch().file(name + ".jpg");
    if (!writePpm(in, photo)) return {};
    const int status = std::system((commandFor(encoder, in, out, lumaV, quality) + " 2>/dev/null").c_str());
    std::vector<uint8_t> jpeg = status == 0 ? readBytes(out) : std::vector<uint8_t>{};
    fs::remove(in);
    fs::remove(out);
    return jpeg;
}

}  // namespace pictorbench
