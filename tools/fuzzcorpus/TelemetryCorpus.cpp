// Writes the GPS fuzzer's seed inputs: the first sector of pictures from the
// media writer whose GPS segments carry each payload kind, and the text GPS
// part of an MPEG-4 block.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/mediawriter/PictureSource.h"

namespace {

// Every record is cut or zero-padded to this size, so each seed is exactly one sector.
constexpr size_t kSeedBytes = 512;  // what the picture fetch hands over

void writeSeed(const std::string& folder, const std::string& name, std::vector<uint8_t> bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Two pictures at 1 fps, matching the two entries of signalsBySecond.
mediawriter::Recording journeyOf(mediawriter::GpsPayloadKind kind) {
    mediawriter::Recording r;
    r.pictures = 2;
    r.width = 64;
    r.height = 48;
    r.fps = 1;
    mediawriter::GpsTrack track;
    track.kind = kind;
    track.start.latitudeDegrees = 25;
    track.start.latitudeMinutes = 3;
    track.start.latitudeFraction = 412;
    track.start.longitudeDegrees = 121;
    track.start.longitudeMinutes = 30;
    track.start.longitudeFraction = 5000;
    track.start.speedKmPerHour = 36.5;
    track.start.vehicleId = "QL-7781";
    track.latitudeStepPerSecond = 40;
    track.signalsBySecond = {9, 2};
    r.gps = track;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: telemetry_fuzz_corpus <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder);
    // Gives one seed per kind and picture, named as the kind, a dash and the picture index, such
    // as "record-1".
    const struct {
        const char* name;
        mediawriter::GpsPayloadKind kind;
    } kinds[] = {
        {"binary", mediawriter::GpsPayloadKind::Binary},
        {"sentence", mediawriter::GpsPayloadKind::Sentence},
        {"record", mediawriter::GpsPayloadKind::Record},
    };
    for (const auto& kind : kinds) {
        const mediawriter::PictureSource source(journeyOf(kind.kind));
        for (uint32_t i = 0; i < source.count(); ++i) {
            std::vector<uint8_t> record = source.make(i).record;
            record.resize(kSeedBytes);
            writeSeed(folder, std::string(kind.name) + "-" + std::to_string(i), record);
        }
    }
    // This text is 66 bytes. Its length goes into a single byte, so a text over 255 bytes would
    // wrap.
    const std::string text = "$GPRMC,083000.000,A,2503.0412,N,12130.5000,E,19.71,0,090306,,,A*7F";
    // The part starts with two zero bytes and the text's length, and the text follows.
    std::vector<uint8_t> part = {0, 0, static_cast<uint8_t>(text.size())};
    part.insert(part.end(), text.begin(), text.end());
    writeSeed(folder, "mpeg4-text", part);
    return 0;
}
