// Writes the MPEG-4 fuzz target's seed inputs: group records from the MPEG-4
// fixtures, of each size with a code and one without, with and without
// sound, 32 frames with the audio offset 0, and a group whose frame announces
// a picture of another size.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "storage/records/Le.h"
#include "tools/mpeg4fixtures/LayerHeaderWriter.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

void writeSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Coarse pictures keep the seeds small and their decodes quick.
mpeg4fixtures::EncodedGroup group(int width, int height, int frames) {
    return mpeg4fixtures::encodeMovingPictures(
        {.width = width, .height = height, .frameCount = frames, .quantizer = 24});
}

std::vector<uint8_t> record(const mpeg4fixtures::EncodedGroup& g, size_t audioBytes, std::string gps = {}) {
    mpeg4fixtures::Mpeg4BlockFields fields;
    fields.time = {2009, 14, 6, 30, 11, 0, 5};
    fields.audio.assign(audioBytes, 0x7F);
    fields.gpsText = std::move(gps);
    return mpeg4fixtures::packMpeg4Block(g, fields);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: display_mpeg4_fuzz_corpus <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder);
    writeSeed(folder, "pal-sound", record(group(720, 576, 6), 2000, "$GPRMC,083000.000,A,2503.0412,N*7F"));
    writeSeed(folder, "ntsc", record(group(720, 480, 4), 0));
    writeSeed(folder, "half-pal", record(group(720, 288, 3), 800));
    writeSeed(folder, "half-ntsc", record(group(720, 240, 3), 0));
    writeSeed(folder, "cif-without-code", record(group(352, 288, 2), 0));

    std::vector<uint8_t> silent = record(group(720, 480, 32), 0);
    records::putLe32(silent.data() + mpeg4fixtures::mpeg4block::kAudioOffset, 0);
    writeSeed(folder, "ntsc-32-silent", silent);

    mpeg4fixtures::EncodedGroup foreign = group(720, 576, 4);
    std::vector<uint8_t> huge = mpeg4fixtures::layerHeader({.width = 8191, .height = 8191});
    foreign.frames[2].insert(foreign.frames[2].begin(), huge.begin(), huge.end());
    writeSeed(folder, "pal-frame-of-another-size", record(foreign, 0));
    return 0;
}
