// Writes the seed inputs of the 5802 stream search's fuzz target from a disk
// of the media writer: one recording, its bounds and an index to seek with
// steps along the chain, whole, with a header lost, with a link that leaves
// the recording, and with bounds that claim sectors past the drive.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "storage/fuzz/SectorRecords.h"
#include "storage/records/Le.h"
#include "tools/fuzzcorpus/CorpusFolder.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

constexpr size_t kMaxSectors = 600;

// lastSector, when non-zero, replaces the last header's sector in the set-up block. damage, when
// set, alters the image before its sectors are recorded.
struct SeedCase {
    const char* name;
    uint32_t index;
    uint32_t lastSector;  // 0: the recording's own
    std::function<void(std::vector<uint8_t>& image, const mediawriter::WrittenStream5802& stream)> damage;
};

// The image is taken by value, so each case damages its own copy and the shared image stays as
// written.
void writeSeed(const std::string& folder, const SeedCase& c, std::vector<uint8_t> image,
               const mediawriter::WrittenStream5802& stream) {
    if (c.damage) c.damage(image, stream);
    std::vector<uint8_t> input(fuzz::kSetupBytes, 0);
    // The set-up block holds, at offsets 0, 4, 8, 12 and 16, the first and last position numbers,
    // the first sector, the last sector and the case's index.
    records::putLe32(input.data() + 0, stream.headers.front().positionNumber);
    records::putLe32(input.data() + 4, stream.headers.back().positionNumber);
    records::putLe32(input.data() + 8, stream.headers.front().sector);
    records::putLe32(input.data() + 12, c.lastSector != 0 ? c.lastSector : stream.headers.back().sector);
    records::putLe32(input.data() + 16, c.index);
    input[20] = 12;
    const std::vector<uint8_t> sectors = fuzz::sectorRecordsOf(image, kMaxSectors);
    input.insert(input.end(), sectors.begin(), sectors.end());
    std::ofstream(folder + "/" + c.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
}

// Widening the sector to size_t before multiplying keeps large sectors from wrapping at 32 bits:
// sector 100 gives byte 51200.
uint8_t* headerAt(std::vector<uint8_t>& image, const mediawriter::WrittenHeader5802& header) {
    return image.data() + size_t(header.sector) * 512;
}

void writeSeeds(const std::string& corpus, const std::string& scratch) {
    const std::string path = scratch + "/5802.img";
    mediawriter::WrittenStream5802 stream;
    {
        mediawriter::Disk5802Options options;
        options.sizeBytes = fuzz::kDriveSectors * 512;
        mediawriter::Disk5802Writer disk(path, options);
        disk.finish();
        mediawriter::Stream5802Writer writer(disk.image());
        mediawriter::StreamRecording5802 r;
        r.headers = 12;
        r.channels = 1;
        r.width = 352;
        r.audio = false;
        // The returned stream keeps the headers' sectors and position numbers after the writer's
        // scope ends.
        stream = writer.addRecording(r);
        writer.finish();
    }
    const std::vector<uint8_t> image = fuzzcorpus::readImage(path);
    // Indexes 7, 5, 9 and 11 all lie among the 12 headers. The damage lambdas change byte 144 of
    // header 5, and the 32 bits at byte 168 of header 3.
    const SeedCase cases[] = {
        {.name = "whole", .index = 7, .lastSector = 0, .damage = nullptr},
        {.name = "header-lost",
         .index = 5,
         .lastSector = 0,
         .damage = [](auto& bytes, const auto& s) { headerAt(bytes, s.headers[5])[144] = 0; }},
        {.name = "link-out",
         .index = 9,
         .lastSector = 0,
         .damage = [](auto& bytes, const auto& s) { records::putLe32(headerAt(bytes, s.headers[3]) + 168, 0xFFFFFFF0); }},
        {.name = "bounds-past-the-drive", .index = 11, .lastSector = 0xFFFFFFF0, .damage = nullptr},
    };
    for (const SeedCase& c : cases) writeSeed(corpus, c, image, stream);
}

}  // namespace

int main(int argc, char** argv) { return fuzzcorpus::writeCorpusFolder(argc, argv, writeSeeds); }
