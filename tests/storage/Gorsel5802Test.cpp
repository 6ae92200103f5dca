// The 5802 library over disks from the media writer: the chain found in the
// data area, recordings split where the position numbers restart or the time
// jumps, alarms from the stream headers, the byte counts of the call, the
// room it keeps to, its progress report, and a walk that ends on a damaged
// chain. Load5802List is checked with a stand-in for the library too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Trace.h"
#include "storage/TNoxTool.h"
#include "storage/families/Disk5802Family.h"
#include "storage/gorsel/Gorsel.h"
#include "storage/gorsel/StreamWalk.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ImageFiles.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

using mediawriter::Alarm5802;
using mediawriter::StreamRecording5802;
using mediawriter::WrittenStream5802;
using test_names::PrintTo;

constexpr uint64_t kImageBytes = 64ull << 20;

struct Disk5802 {
    ScratchDir dir;
    std::string image = dir.file("5802.img");
    std::vector<WrittenStream5802> recordings;

    explicit Disk5802(const std::vector<StreamRecording5802>& wanted, uint32_t firstSector = 64) {
        mediawriter::Disk5802Options options;
        options.sizeBytes = kImageBytes;
        mediawriter::Disk5802Writer disk(image, options);
        disk.finish();
        mediawriter::Stream5802Writer stream(disk.image(), firstSector);
        for (const auto& r : wanted) recordings.push_back(stream.addRecording(r));
        stream.finish();
    }
};

// Headers of one sector each, no pictures: chains of any length cost little.
StreamRecording5802 bareHeaders(uint32_t headers) {
    StreamRecording5802 r;
    r.headers = headers;
    r.pictures = false;
    r.audio = false;
    return r;
}

// A: six headers with a motion alarm on channel 2 over headers 2 and 3.
// B: positions restart at 1, the time runs on; a sensor alarm and a video loss.
// C: positions run on from B, but an hour later.
std::vector<StreamRecording5802> threeRecordings() {
    StreamRecording5802 a;
    a.headers = 6;
    a.channels = 2;
    a.alarms = {Alarm5802{2, 2, 3, 2}};
    StreamRecording5802 b;
    b.start = {6, 3, 7, 0, 9, 5, 9, 0};
    b.headers = 4;
    b.channels = 1;
    b.audio = false;
    b.alarms = {Alarm5802{0, 1, 1, 1}, Alarm5802{3, 1, 2, 4}};
    StreamRecording5802 c;
    c.start = {6, 3, 7, 0, 10, 5, 13, 0};
    c.headers = 3;
    c.firstPosition = 5;
    c.channels = 3;
    return {a, b, c};
}

struct Listing {
    int result = 0;
    std::vector<TEntryRow5802> rows;
    std::vector<TAlarmRecord5802> alarms;
};

Listing listDrive(const std::string& image, unsigned int rowRoom = 736000, unsigned int alarmRoom = 320000) {
    DriveList drives(image);
    std::vector<uint8_t> rows(736000), alarms(320000);
    unsigned int rowBytes = rowRoom, alarmBytes = alarmRoom;
    Listing listing;
    listing.result = GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0);
    EXPECT_EQ(rowBytes % 184, 0u);
    EXPECT_EQ(alarmBytes % 40, 0u);
    for (unsigned int at = 0; at < rowBytes; at += 184) listing.rows.push_back(TEntryRow5802::read(std::span(rows).subspan(at)).value());
    for (unsigned int at = 0; at < alarmBytes; at += 40)
        listing.alarms.push_back(TAlarmRecord5802::read(std::span(alarms).subspan(at)).value());
    return listing;
}

void expectTime(const TRecTime2000& got, const TRecTime2000& want) {
    EXPECT_EQ(got.firstHalf() & 0xFFFFFF, want.firstHalf() & 0xFFFFFF);
    EXPECT_EQ(got.secondHalf() & 0xFFFFFF, want.secondHalf() & 0xFFFFFF);
}

TEST(Gorsel, ListsTheRecordingsAndAlarmsTheDiskWasGiven) {
    Disk5802 disk(threeRecordings());
    const Listing listing = listDrive(disk.image);
    EXPECT_EQ(listing.result, 1);
    ASSERT_EQ(listing.rows.size(), 3u);

    const auto& a = disk.recordings[0].headers;
    const TEntryRow5802& rowA = listing.rows[0];
    EXPECT_EQ(rowA.FirstSector, a.front().sector);
    EXPECT_EQ(rowA.LastSector, a.back().sector);
    EXPECT_EQ(rowA.FirstPosition, 1u);
    EXPECT_EQ(rowA.LastPosition, 6u);
    EXPECT_EQ(rowA.PositionCount, 6u);
    expectTime(rowA.StartTime, a.front().time);
    expectTime(rowA.EndTime, a.back().time);
    EXPECT_EQ(rowA.DurationMs, 5000u);
    EXPECT_EQ(rowA.FirstPictureOffset, int16_t(a.front().pictureSectors[0] - a.front().sector));
    EXPECT_EQ(rowA.TypeFlag, 0u);  // holds an alarm
    EXPECT_EQ(rowA.ChannelMask, 0x3);

    const TEntryRow5802& rowB = listing.rows[1];
    EXPECT_EQ(rowB.FirstSector, disk.recordings[1].headers.front().sector);
    EXPECT_EQ(rowB.FirstPosition, 1u);
    EXPECT_EQ(rowB.PositionCount, 4u);
    EXPECT_EQ(rowB.FirstPictureOffset, 1);  // no audio part: the picture follows its header

    const TEntryRow5802& rowC = listing.rows[2];
    EXPECT_EQ(rowC.FirstPosition, 5u);
    EXPECT_EQ(rowC.LastPosition, 7u);
    EXPECT_EQ(rowC.TypeFlag, 1u);
    EXPECT_EQ(rowC.ChannelMask, 0x7);

    ASSERT_EQ(listing.alarms.size(), 3u);
    const TAlarmRecord5802& motion = listing.alarms[0];
    EXPECT_EQ(motion.FirstSector, a[2].sector);
    EXPECT_EQ(motion.LastSector, a[3].sector);
    EXPECT_EQ(motion.FirstPosition, 3u);
    EXPECT_EQ(motion.LastPosition, 4u);
    EXPECT_EQ(motion.PositionCount, 2u);
    expectTime(motion.AlarmTime, a[2].time);
    expectTime(motion.EndTime, a[3].time);
    EXPECT_EQ(motion.ChannelMask, 0x2);
    EXPECT_EQ(motion.Channel, 2);
    EXPECT_EQ(motion.Event, 3);
    EXPECT_EQ(listing.alarms[1].Event, 1);
    EXPECT_EQ(listing.alarms[1].PositionCount, 1u);
    EXPECT_EQ(listing.alarms[2].Event, 2);
    EXPECT_EQ(listing.alarms[2].ChannelMask, 0x8);
}

TEST(Gorsel, DeliversWholeRowsThatFitAndRefusesBadArguments) {
    Disk5802 disk(threeRecordings());
    const Listing small = listDrive(disk.image, 2 * 184 + 100, 39);
    EXPECT_EQ(small.result, 1);
    EXPECT_EQ(small.rows.size(), 2u);
    EXPECT_TRUE(small.alarms.empty());

    DriveList drives(disk.image);
    std::vector<uint8_t> rows(184), alarms(40);
    unsigned int rowBytes = 184, alarmBytes = 40;
    EXPECT_EQ(GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 2, 0), -1);
    EXPECT_EQ(GetQuillonListFrom5802(0, nullptr, &rowBytes, alarms.data(), &alarmBytes, 1, 0), -1);
    EXPECT_EQ(GetQuillonListFrom5802(3, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0), 0);
    EXPECT_EQ(rowBytes, 0u);
}

TEST(Gorsel, ADiskWithoutTheSignatureIsNo5802Disk) {
    ScratchDir dir;
    const std::vector<uint8_t> zeros(1 << 20, 0);
    writeImageFile(dir.file("plain.img"), zeros);
    EXPECT_EQ(listDrive(dir.file("plain.img")).result, 0);
}

// Sector 0 defines only the signature; whatever else it holds, the chain
// begins at the first stream header of the data area.
TEST(Gorsel, TheWalkStartsAtTheFirstHeaderOfTheDataArea) {
    struct Case {
        const char* name;
        void (*fill)(std::vector<uint8_t>& sector0, const std::vector<WrittenStream5802>& recordings);
    };
    const Case cases[] = {
        {.name = "the signature alone", .fill = [](auto&, const auto&) {}},
        {.name = "a u32 at byte 16 naming the second recording",
         .fill = [](auto& sector0, const auto& recordings) {
             records::putLe32(sector0.data() + 16, recordings[1].headers.front().sector);
         }},
        {.name = "every byte after the signature 0xFF",
         .fill = [](auto& sector0, const auto&) { std::fill(sector0.begin() + 4, sector0.end(), 0xFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disk5802 disk(threeRecordings());
        std::vector<uint8_t> image = readImageFile(disk.image);
        std::vector<uint8_t> sector0(image.begin(), image.begin() + 512);
        c.fill(sector0, disk.recordings);
        std::copy(sector0.begin(), sector0.end(), image.begin());
        writeImageFile(disk.image, image);
        const Listing listing = listDrive(disk.image);
        ASSERT_EQ(listing.rows.size(), 3u);
        EXPECT_EQ(listing.rows[0].FirstSector, disk.recordings[0].headers.front().sector);
        EXPECT_EQ(listing.rows[2].LastSector, disk.recordings[2].headers.back().sector);
    }
}

// The scan for the first header is bounded: a chain placed beyond it is not
// looked for, and the disk lists as an empty 5802 disk.
TEST(Gorsel, TheFirstHeaderIsLookedForWithinTheFirst65536SectorsAfterSectorZero) {
    struct Case {
        uint32_t firstSector;
        size_t rows;
    };
    for (const Case c : {Case{.firstSector = 1, .rows = 1}, Case{.firstSector = 65536, .rows = 1},
                         Case{.firstSector = 65537, .rows = 0}}) {
        SCOPED_TRACE(c.firstSector);
        Disk5802 disk({bareHeaders(3)}, c.firstSector);
        const Listing listing = listDrive(disk.image);
        EXPECT_EQ(listing.result, 1);
        ASSERT_EQ(listing.rows.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(listing.rows[0].FirstSector, c.firstSector);
        }
    }
}

// Recordings and alarms beyond the room are counted, not kept, and a trace
// line names their number.
TEST(Gorsel, KeepsNoMoreThanTheRoomAndTracesWhatItLeftOut) {
    std::vector<StreamRecording5802> recordings(5, bareHeaders(2));
    for (StreamRecording5802& r : recordings) r.alarms = {Alarm5802{.firstHeader = 0, .headers = 1, .event = 1}};
    Disk5802 disk(recordings);
    std::string trace;
    platform::setTraceHook([](const char* text, void* out) { *static_cast<std::string*>(out) += text; }, &trace);
    const Listing listing = listDrive(disk.image, 2 * 184, 3 * 40);
    platform::setTraceHook(nullptr, nullptr);
    EXPECT_EQ(listing.rows.size(), 2u);
    EXPECT_EQ(listing.alarms.size(), 3u);
    EXPECT_EQ(listing.rows[1].FirstSector, disk.recordings[1].headers.front().sector);
    EXPECT_EQ(trace, "5802 list of drive 0: 3 recordings and 2 alarms beyond the room left out\n");

    const uint32_t sectors = static_cast<uint32_t>(kImageBytes / 512);
    const std::vector<uint8_t> image = readImageFile(disk.image);
    const gorsel::StreamListing walked =
        gorsel::walkStream([&image](uint32_t lba) { return image.data() + size_t(lba) * 512; }, sectors,
                           {.maxRows = 4, .maxAlarms = 0});
    EXPECT_EQ(walked.rows.size(), 4u);
    EXPECT_EQ(walked.rowsLeftOut, 1u);
    EXPECT_EQ(walked.alarmsLeftOut, 5u);
}

struct ProgressLog {
    std::vector<unsigned int> sectors;
    size_t stopAfter = SIZE_MAX;
};

int noteProgress(void* context, unsigned int sector, unsigned int diskSectors) {
    auto* log = static_cast<ProgressLog*>(context);
    EXPECT_EQ(diskSectors, kImageBytes / 512);
    log->sectors.push_back(sector);
    return log->sectors.size() < log->stopAfter ? 1 : 0;
}

// The walk reports the sector it has reached every 16,384 headers, and a
// report that answers 0 stops it: the call then delivers nothing.
TEST(Gorsel, ReportsItsProgressAndStopsWhenTheReportSaysSo) {
    Disk5802 disk({bareHeaders(40000)});
    DriveList drives(disk.image);
    std::vector<uint8_t> rows(736000), alarms(320000);
    const auto& headers = disk.recordings[0].headers;

    ProgressLog whole;
    unsigned int rowBytes = 736000, alarmBytes = 320000;
    EXPECT_EQ(GetQuillonListFrom5802WithProgress(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0,
                                                 noteProgress, &whole),
              1);
    EXPECT_EQ(rowBytes, 184u);
    EXPECT_EQ(whole.sectors, (std::vector<unsigned int>{headers[16383].sector, headers[32767].sector}));

    ProgressLog stopped{.sectors = {}, .stopAfter = 1};
    rowBytes = 736000;
    alarmBytes = 320000;
    EXPECT_EQ(GetQuillonListFrom5802WithProgress(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0,
                                                 noteProgress, &stopped),
              -2);
    EXPECT_EQ(stopped.sectors.size(), 1u);
    EXPECT_EQ(rowBytes, 0u);
    EXPECT_EQ(alarmBytes, 0u);
}

TEST(Load5802List, ListsTheDiskThroughTheLinkedLibrary) {
    Disk5802 disk(threeRecordings());
    DriveList drives(disk.image);
    TNoxTool tool;
    ASSERT_TRUE(tool.DetectDisk(0));
    EXPECT_EQ(tool.DiskFamily, &storage::kDisk5802Family);
    std::vector<uint8_t> table(TNoxTool::kEntryTableRows * 184);
    uint32_t count = 0;
    EXPECT_TRUE(storage::Load5802List(tool, 0, table, count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(tool.Alarm5802Count, 3);
    EXPECT_EQ(TAlarmRecord5802::read(tool.Alarm5802Records).value().Event, 3);
}

// Stand-ins for the library.
int twelveRowsThreeAlarms(int, void*, unsigned int* rowBytes, void*, unsigned int* alarmBytes, int layout, int options,
                          QuillonListProgress, void*) {
    EXPECT_EQ(*rowBytes, 736000u);
    EXPECT_EQ(*alarmBytes, 320000u);
    EXPECT_EQ(layout, 1);
    EXPECT_EQ(options, 0);
    *rowBytes = 184 * 12;
    *alarmBytes = 40 * 3;
    return 1;
}
int failure(int, void*, unsigned int* rowBytes, void*, unsigned int* alarmBytes, int, int, QuillonListProgress, void*) {
    *rowBytes = 184;
    *alarmBytes = 40;
    return 0;
}
int overclaims(int, void*, unsigned int* rowBytes, void*, unsigned int* alarmBytes, int, int, QuillonListProgress,
               void*) {
    *rowBytes = 0xFFFFFFFF;
    *alarmBytes = 0xFFFFFFFF;
    return 5;
}

TEST(Load5802List, CountsWholeRowsAndRecordsOfWhatTheLibraryReports) {
    TNoxTool tool;
    std::vector<uint8_t> table(TNoxTool::kEntryTableRows * 184);
    uint32_t count = 0;
    tool.listFrom5802 = &twelveRowsThreeAlarms;
    EXPECT_TRUE(storage::Load5802List(tool, 0, table, count));
    EXPECT_EQ(count, 12u);
    EXPECT_EQ(tool.Alarm5802Count, 3);
    tool.listFrom5802 = &failure;
    EXPECT_FALSE(storage::Load5802List(tool, 0, table, count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tool.Alarm5802Count, 0);
    tool.listFrom5802 = &overclaims;
    EXPECT_TRUE(storage::Load5802List(tool, 0, table, count));
    EXPECT_EQ(count, 4000u);
    EXPECT_EQ(tool.Alarm5802Count, 8000);
}

// Chains that run into a loop after a tail of headers, laid out of order on
// the disk: each header is a recording of its own, so the rows name exactly
// the headers taken, which must be those before the first header met again.
TEST(Gorsel, AChainThatLoopsEndsAtTheFirstHeaderMetAgain) {
    struct Case {
        uint32_t tail;
        uint32_t loop;
    };
    const Case cases[] = {{.tail = 0, .loop = 1},   {.tail = 0, .loop = 5},    {.tail = 3, .loop = 1},
                          {.tail = 7, .loop = 64},  {.tail = 100, .loop = 37}, {.tail = 1000, .loop = 1500},
                          {.tail = 4097, .loop = 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tail) + " + " + std::to_string(c.loop));
        const uint32_t headers = c.tail + c.loop;
        // Header i lies at sector 1 + (i * 7919) mod n: a stride that visits every sector once.
        std::vector<uint32_t> sectorOf(headers);
        for (uint32_t i = 0; i < headers; ++i) sectorOf[i] = 1 + uint32_t((uint64_t(i) * 7919) % headers);
        std::vector<uint8_t> image(size_t(headers + 1) * 512, 0);
        const uint8_t signature[4] = {0x03, 0x12, 0x11, 0x11};
        std::copy(std::begin(signature), std::end(signature), image.begin());
        for (uint32_t i = 0; i < headers; ++i) {
            TBlockHeader5802 h{};
            h.Marker = records::kStreamHeaderMarker;
            h.PositionNumber = 1;
            h.Year = 6;
            h.Month = 3;
            h.Day = 7;
            h.NextHeaderSector = i + 1 < headers ? sectorOf[i + 1] : sectorOf[c.tail];
            h.write(image.data() + size_t(sectorOf[i]) * 512);
        }
        // The scan finds the lowest marked sector first: start the chain there.
        const uint32_t first = sectorOf[0];
        ASSERT_EQ(first, 1u);
        const gorsel::StreamListing listing = gorsel::walkStream(
            [&image](uint32_t lba) -> const uint8_t* {
                return size_t(lba) * 512 < image.size() ? image.data() + size_t(lba) * 512 : nullptr;
            },
            headers + 1);
        ASSERT_EQ(listing.rows.size(), headers);
        for (uint32_t i = 0; i < headers; ++i) ASSERT_EQ(listing.rows[i].FirstSector, sectorOf[i]) << "row " << i;
    }
}

// The walk over an image in memory, with the chain damaged in place as
// disk imagers and failing drives leave it. Every intact header is in a row:
// where a link is broken, passes headers over or leads back, the list goes
// on with the next header along the disk, and a header lost leaves only its
// position number out of its recording.
struct ChainCase {
    const char* name;
    void (*damage)(std::vector<uint8_t>& image, const std::vector<mediawriter::WrittenHeader5802>& headers);
    size_t rows;
    uint32_t positionsInLastRow;
    // The header (of eight) the last row ends with.
    size_t lastHeader = 7;
};

void putU32(std::vector<uint8_t>& image, uint32_t sector, size_t offset, uint32_t value) {
    records::putLe32(image.data() + size_t(sector) * 512 + offset, value);
}

void zeroSector(std::vector<uint8_t>& image, uint32_t sector) {
    std::fill_n(image.begin() + int64_t(sector) * 512, 512, 0);
}

class DamagedChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DamagedChain, ListsEveryIntactHeader) {
    const ChainCase& c = GetParam();
    StreamRecording5802 r;
    r.headers = 8;
    r.channels = 1;
    r.audio = false;
    Disk5802 disk({r});
    std::vector<uint8_t> image = readImageFile(disk.image);
    const auto& headers = disk.recordings[0].headers;
    c.damage(image, headers);
    const uint32_t sectors = static_cast<uint32_t>(image.size() / 512);
    const gorsel::StreamListing listing = gorsel::walkStream(
        [&image, sectors](uint32_t lba) -> const uint8_t* {
            return lba < sectors ? image.data() + size_t(lba) * 512 : nullptr;
        },
        sectors, {.maxHeaders = 1000});
    ASSERT_EQ(listing.rows.size(), c.rows) << c.name;
    if (c.rows > 0) {
        EXPECT_EQ(listing.rows.back().PositionCount, c.positionsInLastRow) << c.name;
        EXPECT_EQ(listing.rows.back().LastSector, headers[c.lastHeader].sector) << c.name;
        EXPECT_EQ(listing.rows.back().LastPosition, headers[c.lastHeader].positionNumber) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedChain,
    ::testing::Values(
        ChainCase{"Whole", [](auto&, const auto&) {}, 1, 8},
        ChainCase{"LoopBackToTheFirstHeader",
                  [](auto& image, const auto& h) { putU32(image, h[5].sector, 168, h[0].sector); }, 1, 8},
        ChainCase{"LoopOntoItself", [](auto& image, const auto& h) { putU32(image, h[2].sector, 168, h[2].sector); }, 1,
                  8},
        ChainCase{"LoopBackToTheMiddle",
                  [](auto& image, const auto& h) { putU32(image, h[7].sector, 168, h[3].sector); }, 1, 8},
        ChainCase{"NextZeroed", [](auto& image, const auto& h) { putU32(image, h[2].sector, 168, 0); }, 1, 8},
        ChainCase{"NextOutsideTheDisk", [](auto& image, const auto& h) { putU32(image, h[3].sector, 168, 0xFFFFFFF0); },
                  1, 8},
        ChainCase{"NextPassesHeadersOver",
                  // Headers 3 and 4 are found along the disk all the same.
                  [](auto& image, const auto& h) { putU32(image, h[2].sector, 168, h[5].sector); }, 1, 8},
        ChainCase{"NextIsNoHeader", [](auto& image, const auto& h) { putU32(image, h[4].sector, 144, 0); }, 1, 8},
        ChainCase{"HeaderZeroFilled", [](auto& image, const auto& h) { zeroSector(image, h[4].sector); }, 1, 8},
        ChainCase{"TwoHeadersZeroFilled",
                  [](auto& image, const auto& h) {
                      zeroSector(image, h[3].sector);
                      zeroSector(image, h[4].sector);
                  },
                  1, 8},
        ChainCase{"LastHeaderZeroFilled", [](auto& image, const auto& h) { zeroSector(image, h[7].sector); }, 1, 7, 6},
        ChainCase{"TimeIsNoDate", [](auto& image, const auto& h) { image[size_t(h[6].sector) * 512 + 133] = 13; }, 1,
                  8},
        ChainCase{"TimeGoesBack",
                  // Header 4 at 03:05 starts a recording of its own, and the jump
                  // back to 09:05 after it starts another.
                  [](auto& image, const auto& h) { image[size_t(h[4].sector) * 512 + 128] = 3; }, 3, 3},
        ChainCase{"FirstHeaderUnmarked",
                  // The data area's first header is then the second one.
                  [](auto& image, const auto& h) { putU32(image, h[0].sector, 144, 0); }, 1, 7},
        ChainCase{"FirstHeaderZeroFilled", [](auto& image, const auto& h) { zeroSector(image, h[0].sector); }, 1, 7},
        ChainCase{"NoHeaderMarked",
                  [](auto& image, const auto& h) {
                      for (const auto& header : h) putU32(image, header.sector, 144, 0);
                  },
                  0, 0}),
    test_names::RowName());

// Two recordings laid one after the other, the second's positions
// restarting: a break at the first one's last header, or a loop from it
// back into the first, still lists the second whole.
TEST(Gorsel, ABreakAtARecordingsEndHidesNoLaterRecording) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>& image, const std::vector<WrittenStream5802>& recordings);
    };
    const Case cases[] = {
        {.name = "its last link zeroed",
         .damage = [](auto& image, const auto& r) { putU32(image, r[0].headers.back().sector, 168, 0); }},
        {.name = "its last link back to its first header",
         .damage = [](auto& image,
                      const auto& r) { putU32(image, r[0].headers.back().sector, 168, r[0].headers[0].sector); }},
        {.name = "its last header zero-filled",
         .damage = [](auto& image, const auto& r) { zeroSector(image, r[0].headers.back().sector); }},
    };
    StreamRecording5802 first;
    first.headers = 6;
    first.channels = 2;
    StreamRecording5802 second = first;
    second.start.Minute += 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disk5802 disk({first, second});
        std::vector<uint8_t> image = readImageFile(disk.image);
        c.damage(image, disk.recordings);
        writeImageFile(disk.image, image);
        const Listing listing = listDrive(disk.image);
        ASSERT_EQ(listing.rows.size(), 2u);
        const auto& b = disk.recordings[1].headers;
        EXPECT_EQ(listing.rows[1].FirstSector, b.front().sector);
        EXPECT_EQ(listing.rows[1].LastSector, b.back().sector);
        EXPECT_EQ(listing.rows[1].PositionCount, 6u);
    }
}

}  // namespace
