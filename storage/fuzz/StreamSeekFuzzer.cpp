// Fuzz target for the live search of the 5802 stream: the search of a
// header by its running number, both ways (the nearest before, and onward
// past a lost header), and the steps along the chain from the header found,
// forward and back, over one drive made of the sectors the input names. The
// input's first 32 bytes give the recording's bounds, the index sought and
// the number of steps.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "storage/DriveSectorReader.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/fuzz/SectorRecords.h"
#include "storage/records/ByteReader.h"

namespace {

constexpr size_t kSearchBytes = size_t(8192) * 512;
constexpr uint8_t kMostSteps = 64;

struct Setup {
    StreamBounds bounds;
    uint32_t index;
    uint8_t steps;

    static Setup read(const uint8_t* p) {
        const records::ByteReader r({p, fuzz::kSetupBytes});
        return {{*r.u32le(0), *r.u32le(4), *r.u32le(8), *r.u32le(12)}, *r.u32le(16), *r.u8(20)};
    }
};

// Steps from the header in the buffers, read at the sector, along the chain.
void step(SectorReader& sectors, const StreamSearchBuffers& buffers, const StreamBounds& bounds, uint32_t from,
          uint8_t steps, bool forward) {
    uint32_t sector = from;
    for (uint8_t i = 0; i < steps % kMostSteps; ++i) {
        const std::optional<uint32_t> next =
            forward ? nextStreamHeader(sectors, buffers.StreamBlockHeader, sector, bounds.LastSector)
                    : previousStreamHeader(sectors, buffers, sector, bounds.FirstSector);
        if (!next) return;
        sector = *next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < fuzz::kSetupBytes) return 0;
    const Setup setup = Setup::read(data);
    static fuzz::FuzzDisk disk;
    static TNoxTool tool(disk.drives());
    static std::vector<uint8_t> search(kSearchBytes);
    disk.load({data + fuzz::kSetupBytes, size - fuzz::kSetupBytes});
    tool.dropHeaderCache();
    std::array<uint8_t, 512> header{};
    const StreamSearchBuffers buffers{search, header};
    DriveSectorReader sectors(tool, 0);
    if (const std::optional<uint32_t> found = seekStreamHeader(sectors, buffers, setup.bounds, setup.index)) {
        step(sectors, buffers, setup.bounds, *found, setup.steps, true);
    }
    if (const std::optional<uint32_t> found = seekStreamHeaderOnward(sectors, buffers, setup.bounds, setup.index)) {
        step(sectors, buffers, setup.bounds, *found, setup.steps, false);
    }
    return 0;
}
