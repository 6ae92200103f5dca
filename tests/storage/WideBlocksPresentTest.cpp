// How far a wide recording's blocks reach into what its row claims, on an
// image from the media writer in the in-memory drive, reads counted: a sound
// row costs one header read; a claim past the recording, over empty blocks,
// past the drive's end or over the next recording's blocks ends with the
// recording's own blocks after a bounded number of reads; a lost block inside
// the recording does not end it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "storage/DriveSectorReader.h"
#include "storage/MemoryDrives.h"
#include "storage/RecordingReach.h"
#include "storage/TNoxTool.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace {

using mediawriter::Recording;
using mediawriter::WrittenRecording;

constexpr uint64_t kImageBytes = 24ull << 20;
constexpr uint32_t kImageSectors = uint32_t(kImageBytes / 512);
// The image stands at the start of a disk of this size, zeros past it.
constexpr uint64_t kDiskBytes = 2ull << 40;

// Two recordings an hour apart, the second's blocks right after the first's:
// three blocks of four pictures, then two.
struct TwoRecordings {
    WrittenRecording first;
    WrittenRecording second;
    std::vector<uint8_t> image;

    TwoRecordings() {
        ScratchDir dir;
        const std::string path = dir.file("wide.img");
        {
            mediawriter::WideDiskWriter disk(path, {.sizeBytes = kImageBytes});
            Recording r;
            r.pictures = 12;
            r.picturesPerBlock = 4;
            r.fps = 1;
            r.width = 360;
            r.height = 288;
            r.channelMask = 0x0F;
            first = disk.addRecording(r);
            r.pictures = 8;
            r.start.Hour += 1;
            second = disk.addRecording(r);
            disk.finish();
        }
        std::ifstream file(path, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

const TwoRecordings& twoRecordings() {
    static const TwoRecordings disk;
    return disk;
}

TEST(WideBlocksPresent, FollowTheRecordingsOwnBlocksWhateverTheRowClaims) {
    struct Case {
        const char* name;
        uint32_t (*lastSector)(const TwoRecordings& disk);
        uint32_t (*firstSector)(const TwoRecordings& disk) = [](const TwoRecordings& d) { return d.first.firstSector(); };
        uint64_t diskBytes = kDiskBytes;
        bool loseMiddleBlock = false;  // its header zeroed, as an imager leaves a sector it could not read
        uint32_t blocks = 3;
        size_t mostReads = 1;
    };
    // The walk reads the recording's three blocks, the next recording's two,
    // and as many empty blocks after them as end a recording.
    const size_t walk = 1 + 3 + 2 + kLongestLostBlockRun;
    const Case cases[] = {
        {.name = "a sound row", .lastSector = [](const TwoRecordings& d) { return d.first.lastSector(); }},
        {.name = "a lost block inside a sound row",
         .lastSector = [](const TwoRecordings& d) { return d.first.lastSector(); },
         .loseMiddleBlock = true},
        {.name = "a claim of the last sector a 32-bit address names",
         .lastSector = [](const TwoRecordings&) { return 0xFFFFFFFFu; },
         .mostReads = walk},
        {.name = "a claim past the drive's end",
         .lastSector = [](const TwoRecordings&) { return kImageSectors + 40000; },
         .diskBytes = kImageBytes,
         .mostReads = walk},
        {.name = "a claim over the next recording's blocks",
         .lastSector = [](const TwoRecordings& d) { return d.second.lastSector(); },
         .mostReads = walk},
        {.name = "a lost block inside a claim past the recording",
         .lastSector = [](const TwoRecordings&) { return 0xFFFFFFFFu; },
         .loseMiddleBlock = true,
         .mostReads = walk},
        {.name = "a first sector past the drive's end",
         .lastSector = [](const TwoRecordings&) { return 0xFFFFFFFFu; },
         .firstSector = [](const TwoRecordings&) { return kImageSectors + 4096; },
         .diskBytes = kImageBytes,
         .blocks = 1,
         .mostReads = 0},
    };
    const TwoRecordings& disk = twoRecordings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDrives drives;
        drives.drive(0) = disk.image;
        drives.reportSize(0, c.diskBytes);
        if (c.loseMiddleBlock) {
            std::fill_n(drives.drive(0).begin() + int64_t(disk.first.blocks[1].sector) * 512, 2048, uint8_t(0));
        }
        TNoxTool tool(drives);
        DriveSectorReader sectors(tool, 0);
        const WideRowClaim claim{.firstSector = c.firstSector(disk),
                                 .lastSector = c.lastSector(disk),
                                 .start = disk.first.start,
                                 .end = disk.first.end};
        EXPECT_EQ(wideBlocksPresent(sectors, claim), c.blocks);
        EXPECT_LE(drives.transfers().size(), c.mostReads);
    }
}

// A drive above 2 TB whose sectors all read as zeros: no block is a
// recording's own, so one block counts from the row's first sector.
class BlankDriveAbove2Tb final : public SectorReader {
public:
    size_t read(uint32_t, std::span<uint8_t> bytes) override {
        std::fill(bytes.begin(), bytes.end(), uint8_t(0));
        return bytes.size();
    }
    uint64_t sectorCount() override { return (uint64_t(1) << 32) + 100000; }
};

TEST(WideLastSectorPresent, StaysBetweenTheRowsFirstSectorAndTheLastAnAddressNames) {
    struct Case {
        const char* name;
        uint32_t firstSector;
        uint32_t lastSector;
        uint32_t expected;
    };
    const Case cases[] = {
        {.name = "a row cut back to its first block",
         .firstSector = 8192, .lastSector = 100000, .expected = 8192 + 4095},
        {.name = "a row shorter than a block", .firstSector = 8192, .lastSector = 9000, .expected = 9000},
        {.name = "a last sector before the first, the first block reaching past 32 bits",
         .firstSector = 0xFFFFF800u, .lastSector = 5, .expected = 0xFFFFFFFFu},
        {.name = "a last sector before the first, low on the drive",
         .firstSector = 8192, .lastSector = 5, .expected = 8192 + 4095},
        {.name = "the first block reaching past 32 bits",
         .firstSector = 0xFFFFF800u, .lastSector = 0xFFFFFFFFu, .expected = 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlankDriveAbove2Tb drive;
        EXPECT_EQ(wideLastSectorPresent(drive, {.firstSector = c.firstSector, .lastSector = c.lastSector}),
                  c.expected);
    }
}

}  // namespace
