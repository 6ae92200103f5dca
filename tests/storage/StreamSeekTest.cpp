// Seeking in the stream of a 5802 disk from the media writer: the header at a
// scroll position, and the position at a moment, with the search window as
// large as the main form's (4 MB) or small enough that long streams need
// several probes; damaged streams must still end the search.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "storage/DriveSectorReader.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockHeader5802.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ImageFiles.h"
#include "tests/storage/ScratchDir.h"
#include "tests/storage/TraceLines.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

using mediawriter::WrittenHeader5802;
using test_names::PrintTo;

constexpr uint64_t kImageBytes = 32ull << 20;
constexpr uint32_t kHeaders = 40;

struct StreamDisk {
    ScratchDir dir;
    std::string image = dir.file("5802.img");
    std::vector<WrittenHeader5802> headers;

    StreamDisk() {
        mediawriter::Disk5802Options options;
        options.sizeBytes = kImageBytes;
        mediawriter::Disk5802Writer disk(image, options);
        disk.finish();
        mediawriter::Stream5802Writer stream(disk.image());
        mediawriter::StreamRecording5802 r;
        r.headers = kHeaders;
        r.channels = 1;
        r.width = 352;
        r.height = 288;
        r.start = {6, 12, 31, 0, 23, 59, 40, 0};  // runs over midnight into the new year
        headers = stream.addRecording(r).headers;
        stream.finish();
    }
    StreamBounds bounds() const {
        return {headers.front().positionNumber, headers.back().positionNumber, headers.front().sector,
                headers.back().sector};
    }
    TDateTime moment(size_t h) const {
        return *PackedToDateTime(headers[h].time.firstHalf(), headers[h].time.secondHalf());
    }
};

struct SearchBuffers {
    explicit SearchBuffers(size_t windowSectors) : search(windowSectors * 512), header(512, 0xEE) {}
    StreamSearchBuffers view() { return {search, header}; }
    uint32_t position() const { return records::le32(header.data() + 152); }
    std::vector<uint8_t> search;
    std::vector<uint8_t> header;
};

// A recording whose headers lie unevenly apart, a second one right after
// it: each index finds its own header by its running number with the main
// form's window and with one small enough that the search takes several
// probes; an index past the last finds the last, never the next recording's.
// A damaged stream (a number the chain skips, a link that leaves it) gives
// the nearest header before the one wanted, inside the recording.
TEST(SeekStreamHeader, FindsEachIndexsOwnHeaderInsideItsRecording) {
    ScratchDir dir;
    const std::string image = dir.file("uneven.img");
    std::vector<WrittenHeader5802> headers;
    uint32_t nextRecording = 0;
    {
        mediawriter::Disk5802Options options;
        options.sizeBytes = kImageBytes;
        mediawriter::Disk5802Writer disk(image, options);
        disk.finish();
        mediawriter::Stream5802Writer stream(disk.image());
        mediawriter::StreamRecording5802 r;
        r.headers = 12;
        r.channels = 1;
        r.width = 352;
        r.height = 288;
        r.sectorsAfterHeader = {0, 0, 700, 0, 5, 0, 0, 2000, 0, 40, 0};
        headers = stream.addRecording(r).headers;
        r.headers = 4;
        r.firstPosition = 500;
        r.sectorsAfterHeader.clear();
        nextRecording = stream.addRecording(r).headers.front().sector;
        stream.finish();
    }
    const StreamBounds bounds{headers.front().positionNumber, headers.back().positionNumber, headers.front().sector,
                              headers.back().sector};
    {
        DriveList drives(image);
        TNoxTool tool;
        DriveSectorReader sectors(tool, 0);
        for (const size_t window : {size_t(8192), size_t(64)}) {
            SearchBuffers buffers(window);
            for (uint32_t index = 0; index < headers.size() + 3; ++index) {
                const WrittenHeader5802& wanted = headers[std::min<size_t>(index, headers.size() - 1)];
                EXPECT_EQ(seekStreamHeader(sectors, buffers.view(), bounds, index), wanted.sector) << window << " " << index;
                EXPECT_EQ(buffers.position(), wanted.positionNumber) << window << " " << index;
            }
        }
        EXPECT_GT(nextRecording, headers.back().sector);
    }

    // Header 6 is no header any more, and header 5 leads past it: index 6
    // gets header 5, the nearest before it.
    std::vector<uint8_t> bytes = readImageFile(image);
    std::fill_n(bytes.begin() + int64_t(headers[6].sector) * 512, 512, uint8_t(0));
    records::putLe32(bytes.data() + size_t(headers[5].sector) * 512 + 168, headers[7].sector);
    writeImageFile(image, bytes);
    DriveList damagedDrives(image);
    TNoxTool damagedTool;
    DriveSectorReader damagedSectors(damagedTool, 0);
    SearchBuffers buffers(8192);
    EXPECT_EQ(seekStreamHeader(damagedSectors, buffers.view(), bounds, 6), headers[5].sector);
    EXPECT_EQ(seekStreamHeader(damagedSectors, buffers.view(), bounds, 7), headers[7].sector);
    // Bounds on sectors that hold no header leave the header as it was.
    const std::vector<uint8_t> kept = buffers.header;
    TraceLines trace;
    const StreamBounds empty{1, 4, headers[6].sector, headers[6].sector};
    EXPECT_EQ(seekStreamHeader(damagedSectors, buffers.view(), empty, 2), std::nullopt);
    EXPECT_EQ(buffers.header, kept);
}

// The sectors of another reader, counted, with some the drive refuses as
// a bad disk does.
class WatchedSectors final : public SectorReader {
public:
    explicit WatchedSectors(SectorReader& inner) : inner_(inner) {}
    size_t read(uint32_t lba, std::span<uint8_t> bytes) override {
        bytesAsked += bytes.size();
        const uint64_t end = uint64_t(lba) + bytes.size() / 512;
        for (const uint32_t bad : refused) {
            if (bad >= lba && bad < end) {
                std::fill(bytes.begin(), bytes.end(), 0);
                return 0;
            }
        }
        return inner_.read(lba, bytes);
    }
    uint64_t sectorCount() override { return inner_.sectorCount(); }
    std::vector<uint32_t> refused;
    uint64_t bytesAsked = 0;

private:
    SectorReader& inner_;
};

// A header the drive refuses, with the headers after it whole: the search
// by running number goes on past it to each later header, the nearest
// before stands for the lost one, and the onward search gives the one
// after it. Before the lost header's link, the chain leads to it.
TEST(SeekStreamHeader, GoesOnPastAHeaderTheDriveRefuses) {
    StreamDisk disk;
    DriveList drives(disk.image);
    TNoxTool tool;
    DriveSectorReader plain(tool, 0);
    WatchedSectors sectors(plain);
    sectors.refused = {disk.headers[6].sector};
    SearchBuffers buffers(8192);
    const StreamBounds bounds = disk.bounds();
    for (const uint32_t index : {5u, 7u, 8u, 20u, 39u}) {
        EXPECT_EQ(seekStreamHeader(sectors, buffers.view(), bounds, index), disk.headers[index].sector) << index;
        EXPECT_EQ(seekStreamHeaderOnward(sectors, buffers.view(), bounds, index), disk.headers[index].sector) << index;
    }
    EXPECT_EQ(seekStreamHeader(sectors, buffers.view(), bounds, 6), disk.headers[5].sector);
    EXPECT_EQ(seekStreamHeaderOnward(sectors, buffers.view(), bounds, 6), disk.headers[7].sector);
    EXPECT_EQ(buffers.position(), disk.headers[7].positionNumber);

    // The recording's first header lost: onward gives its second, and no
    // header lies after the last.
    sectors.refused = {disk.headers[0].sector, disk.headers[39].sector};
    EXPECT_EQ(seekStreamHeaderOnward(sectors, buffers.view(), bounds, 0), disk.headers[1].sector);
    EXPECT_EQ(seekStreamHeaderOnward(sectors, buffers.view(), bounds, 39), std::nullopt);
}

// Whatever the bounds claim, one search reads a few MB: here the last
// sector lies near the end of the 32-bit range and the last running number
// far past the stream's, so that every probe lands beyond the disk or
// between headers, and a stream whose markers are all gone holds nothing
// to find. The bar moves over the whole recording.
TEST(SeekStreamHeader, ReadsAFewMegabytesAMoveWhateverTheBoundsClaim) {
    StreamDisk disk;
    std::vector<uint8_t> bytes = readImageFile(disk.image);
    DriveList drives(disk.image);
    TNoxTool tool;
    DriveSectorReader plain(tool, 0);
    WatchedSectors sectors(plain);
    SearchBuffers buffers(8192);
    constexpr uint64_t kMostBytesAMove = 4u << 20;
    const StreamBounds clean = disk.bounds();
    const StreamBounds claimed{clean.FirstPosition, clean.FirstPosition + 100000, clean.FirstSector, 0xFFFFFFF0};
    for (const StreamBounds& bounds : {clean, claimed}) {
        for (const uint32_t index : {0u, 1u, 17u, 39u, 5000u, 99999u}) {
            sectors.bytesAsked = 0;
            ASSERT_TRUE(seekStreamHeader(sectors, buffers.view(), bounds, index).has_value());
            EXPECT_LE(sectors.bytesAsked, kMostBytesAMove) << index;
        }
    }
    for (const WrittenHeader5802& header : disk.headers) bytes[size_t(header.sector) * 512 + 144] = 0;
    writeImageFile(disk.image, bytes);
    DriveList damaged(disk.image);
    TNoxTool damagedTool;
    DriveSectorReader damagedPlain(damagedTool, 0);
    WatchedSectors damagedSectors(damagedPlain);
    for (const uint32_t index : {0u, 20u, 99999u}) {
        damagedSectors.bytesAsked = 0;
        EXPECT_EQ(seekStreamHeader(damagedSectors, buffers.view(), claimed, index), std::nullopt);
        EXPECT_LE(damagedSectors.bytesAsked, kMostBytesAMove) << index;
    }
}

// The stream disk as drive 0 of a disk tool of the test's own.
struct OpenStream {
    StreamDisk disk;
    DriveList drives{disk.image};
    TNoxTool tool;
    DriveSectorReader sectors{tool, 0};
};

// The chain walked both ways from the first header to the last and back;
// at its ends, and with windows too small to reach the header before, it
// keeps the header it has.
TEST(StreamChain, EachHeaderLeadsToItsNeighboursInsideTheRecording) {
    OpenStream open;
    const StreamDisk& disk = open.disk;
    DriveSectorReader& sectors = open.sectors;
    SearchBuffers buffers(8192);
    const StreamBounds bounds = disk.bounds();
    ASSERT_EQ(sectors.read(bounds.FirstSector, buffers.header), 512u);
    uint32_t sector = bounds.FirstSector;
    for (size_t h = 1; h < kHeaders; ++h) {
        const std::optional<uint32_t> next = nextStreamHeader(sectors, buffers.header, sector, bounds.LastSector);
        ASSERT_EQ(next, disk.headers[h].sector) << h;
        EXPECT_EQ(buffers.position(), disk.headers[h].positionNumber);
        sector = *next;
    }
    const std::vector<uint8_t> last = buffers.header;
    EXPECT_EQ(nextStreamHeader(sectors, buffers.header, sector, bounds.LastSector), std::nullopt);
    EXPECT_EQ(buffers.header, last);
    for (size_t h = kHeaders - 1; h-- > 0;) {
        const std::optional<uint32_t> previous =
            previousStreamHeader(sectors, buffers.view(), sector, bounds.FirstSector);
        ASSERT_EQ(previous, disk.headers[h].sector) << h;
        EXPECT_EQ(buffers.position(), disk.headers[h].positionNumber);
        sector = *previous;
    }
    EXPECT_EQ(previousStreamHeader(sectors, buffers.view(), sector, bounds.FirstSector), std::nullopt);
    // Headers lie at least 19 sectors apart: two windows of 4 sectors do not reach back to one.
    SearchBuffers small(4);
    EXPECT_EQ(previousStreamHeader(sectors, small.view(), disk.headers[5].sector, bounds.FirstSector), std::nullopt);
    EXPECT_EQ(small.header, std::vector<uint8_t>(512, 0xEE));
}

// A header's next-header sector is the disk's word: one that turns back,
// leaves the recording or names no header is not followed.
TEST(StreamChain, ANextHeaderSectorOutsideTheRecordingOrOnNoHeaderIsNotFollowed) {
    OpenStream open;
    const StreamDisk& disk = open.disk;
    DriveSectorReader& sectors = open.sectors;
    const StreamBounds bounds = disk.bounds();
    const uint32_t at = disk.headers[3].sector;
    struct LinkCase {
        const char* name;
        uint32_t next;
    };
    const LinkCase cases[] = {
        {.name = "back to the header before", .next = disk.headers[2].sector},
        {.name = "to itself", .next = at},
        {.name = "past the recording's last header", .next = bounds.LastSector + 1},
        {.name = "to a sector that holds no header", .next = at + 3},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> header(512);
        ASSERT_EQ(sectors.read(at, header), 512u);
        records::putLe32(header.data() + 168, c.next);
        const std::vector<uint8_t> before = header;
        EXPECT_EQ(nextStreamHeader(sectors, header, at, bounds.LastSector), std::nullopt);
        EXPECT_EQ(header, before);
    }
}

class StreamTimeSearch : public ::testing::TestWithParam<size_t> {};

TEST_P(StreamTimeSearch, FindsEveryHeaderByItsTime) {
    StreamDisk disk;
    DriveList drives(disk.image);
    TNoxTool tool;
    DriveSectorReader sectors(tool, 0);
    SearchBuffers buffers(GetParam());
    const StreamBounds b = disk.bounds();
    for (size_t h = 0; h < kHeaders; ++h) {
        const StreamTimeResult r = SearchDiskStreamTime(sectors, buffers.view(), b.FirstSector, b.LastSector,
                                                        disk.moment(0), disk.moment(kHeaders - 1), disk.moment(h));
        EXPECT_FALSE(r.DateError);
        EXPECT_EQ(r.PositionNumber, disk.headers[h].positionNumber) << "header " << h;
    }
    // A moment between two headers' seconds gives the later header.
    const StreamTimeResult between = SearchDiskStreamTime(sectors, buffers.view(), b.FirstSector, b.LastSector,
                                                          disk.moment(0), disk.moment(kHeaders - 1),
                                                          disk.moment(10) + 0.5 / 86400);
    EXPECT_EQ(between.PositionNumber, disk.headers[11].positionNumber);
}

// The main form's 4 MB window holds the whole stream; a 64-sector window makes
// every search a run of probes (two windows still span more than the gap
// between two headers).
INSTANTIATE_TEST_SUITE_P(Windows, StreamTimeSearch, ::testing::Values(8192, 64),
                         [](const auto& info) { return "Of" + std::to_string(info.param) + "Sectors"; });

TEST(StreamTimeSearch, AnEmptyRangeGivesTheSectorAtItsStart) {
    StreamDisk disk;
    DriveList drives(disk.image);
    TNoxTool tool;
    DriveSectorReader sectors(tool, 0);
    SearchBuffers buffers(16);
    const uint32_t at = disk.headers[7].sector;
    const StreamTimeResult r =
        SearchDiskStreamTime(sectors, buffers.view(), at, at, disk.moment(0), disk.moment(1), disk.moment(30));
    EXPECT_EQ(r.PositionNumber, disk.headers[7].positionNumber);
}

// Damage to the stream's header times and what the search still owes: an end.
struct TimeDamage {
    const char* name;
    void (*damage)(std::vector<uint8_t>& image, const std::vector<WrittenHeader5802>& headers);
    bool startEqualsEnd;
    bool dateError;
};

class DamagedStreamTimes : public ::testing::TestWithParam<TimeDamage> {};

TEST_P(DamagedStreamTimes, TheSearchEnds) {
    const TimeDamage& c = GetParam();
    StreamDisk disk;
    std::vector<uint8_t> image = readImageFile(disk.image);
    c.damage(image, disk.headers);
    writeImageFile(disk.image, image);
    DriveList drives(disk.image);
    TNoxTool tool;
    DriveSectorReader sectors(tool, 0);
    SearchBuffers buffers(64);
    const StreamBounds b = disk.bounds();
    const TDateTime s = disk.moment(0);
    const TDateTime e = c.startEqualsEnd ? s : disk.moment(kHeaders - 1);
    for (size_t h : {0u, 13u, 26u, 39u}) {
        const StreamTimeResult r =
            SearchDiskStreamTime(sectors, buffers.view(), b.FirstSector, b.LastSector, s, e, disk.moment(h));
        EXPECT_EQ(r.DateError, c.dateError) << c.name;
        if (!c.dateError && c.startEqualsEnd) {
            EXPECT_EQ(r.PositionNumber, disk.headers[h].positionNumber);
        }
    }
}

void reverseHeaderTimes(std::vector<uint8_t>& image, const std::vector<WrittenHeader5802>& headers) {
    for (size_t h = 0; h < headers.size(); ++h) {
        const auto& other = headers[headers.size() - 1 - h].time;
        uint8_t* p = image.data() + size_t(headers[h].sector) * 512;
        p[128] = other.Hour;
        p[129] = other.Minute;
        p[130] = other.Second;
        p[132] = other.Year;
        p[133] = other.Month;
        p[134] = other.Day;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStreamTimes,
    ::testing::Values(
        TimeDamage{"TimesInReverse", reverseHeaderTimes, false, false},
        TimeDamage{"AllHeadersAtOneMoment",
                   [](auto& image, const auto& headers) {
                       for (const auto& h : headers) std::memcpy(image.data() + size_t(h.sector) * 512 + 128,
                                                                 image.data() + size_t(headers[0].sector) * 512 + 128, 8);
                   },
                   false, false},
        TimeDamage{"StartEqualsEnd", [](auto&, const auto&) {}, true, false},
        TimeDamage{"NoDateInAnyHeader",
                   [](auto& image, const auto& headers) {
                       for (const auto& h : headers) image[size_t(h.sector) * 512 + 133] = 13;
                   },
                   false, true}),
    test_names::RowName());

}  // namespace
