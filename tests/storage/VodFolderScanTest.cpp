// The File Mode folder scan: which files are listed and the times found in them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "storage/VodFolderScan.h"
#include "storage/records/RecTime.h"
#include "tests/storage/ScratchDir.h"

namespace {

constexpr uint64_t kBlock = 2097152;

struct BlockDates {
    uint16_t startYear;
    uint16_t endYear;
};

// A sparse recording file: size in bytes, block headers with the given years
// (start time 1 May, 10:00:block; end time 2 May, 11:00:block).
void writeVod(const std::string& path, uint64_t size, const std::map<uint64_t, BlockDates>& blocks,
              bool nvr = false) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    for (const auto& [block, dates] : blocks) {
        uint8_t header[2048] = {};
        if (nvr) std::memcpy(header + 1, "NVR", 3);
        TRecTime{dates.startYear, 1, 5, 0, 10, 0, static_cast<uint8_t>(block)}.write(header + 4);
        TRecTime{dates.endYear, 2, 5, 0, 11, 0, static_cast<uint8_t>(block)}.write(header + 12);
        ASSERT_EQ(::pwrite(fd, header, sizeof header, static_cast<off_t>(block * kBlock)), 2048);
    }
    ::close(fd);
}

struct TimesCase {
    const char* name;
    uint64_t size;
    std::map<uint64_t, BlockDates> blocks;
    bool nvr;
    uint16_t startYear;
    uint8_t startSecond;  // which block gave the start time
    uint16_t endYear;
    uint8_t endSecond;
};

class VodTimes : public ::testing::TestWithParam<TimesCase> {};

TEST_P(VodTimes, FindsStartAndEnd) {
    const TimesCase& c = GetParam();
    ScratchDir dir;
    writeVod(dir.file("A.VOD"), c.size, c.blocks, c.nvr);
    const TVodFileRow row = ScanVodFile(dir.path(), "A.VOD");
    EXPECT_EQ(row.FilePath, dir.path() + "/A.VOD");
    EXPECT_EQ(row.FileSize, c.size);
    EXPECT_EQ(row.NvrFlag, c.nvr ? 1 : 0);
    EXPECT_EQ(row.StartTime.Year, c.startYear);
    EXPECT_EQ(row.StartTime.Second, c.startSecond);
    EXPECT_EQ(row.EndTime.Year, c.endYear);
    EXPECT_EQ(row.EndTime.Second, c.endSecond);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VodTimes,
    ::testing::Values(
        TimesCase{"DatedAtBothEnds", 4 * kBlock, {{0, {2006, 0}}, {3, {2006, 2006}}}, false, 2006, 0, 2006, 3},
        TimesCase{"StartPastUndatedBlocks", 10 * kBlock, {{0, {0, 0}}, {3, {2007, 2007}}, {9, {2007, 2007}}},
                  false, 2007, 3, 2007, 9},
        // The start search gives up past the first half of the file.
        TimesCase{"UndatedFirstHalf", 10 * kBlock, {{6, {2007, 2007}}}, false, 0, 0, 2007, 6},
        TimesCase{"UnderOneBlock", kBlock / 2, {{0, {2008, 2008}}}, false, 2008, 0, 2008, 0},
        TimesCase{"EndInTrailingPartBlock", 3 * kBlock + kBlock / 2, {{0, {2009, 0}}, {3, {2009, 2010}}}, false,
                  2009, 0, 2010, 3},
        TimesCase{"NvrKeepsAnUndatedStart", 2 * kBlock, {{0, {0, 0}}, {1, {0, 2011}}}, true, 0, 0, 2011, 1},
        TimesCase{"ImplausibleStartGivesNoTimes", 2 * kBlock, {{0, {3001, 3001}}}, false, 0, 0, 0, 0},
        TimesCase{"TooShortForAHeader", 1000, {}, false, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VodFolder, ListsRegularVodFilesSortedWithoutRegardToCase) {
    ScratchDir dir;
    writeVod(dir.file("b.vod"), 4096, {});
    writeVod(dir.file("A.VOD"), 4096, {});
    writeVod(dir.file("C.Vod"), 4096, {});
    writeVod(dir.file("notes.txt"), 10, {});
    ASSERT_EQ(::mkfifo(dir.file("FIFO.VOD").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("DEV.VOD").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("FOLDER.VOD").c_str(), 0755), 0);
    EXPECT_EQ(ListVodFiles(dir.path()), (std::vector<std::string>{"A.VOD", "b.vod", "C.Vod"}));
}

TEST(VodFolder, AFifoNamedLikeARecordingIsNeverOpened) {
    ScratchDir dir;
    const std::string fifo = dir.file("X.VOD");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Scanning the file directly must not block on the FIFO.
    const TVodFileRow row = ScanVodFile(dir.path(), "X.VOD");
    EXPECT_EQ(row.FileSize, 0u);
    EXPECT_EQ(row.StartTime.Year, 0);
}

// A FIFO, a link to a device and a link to the FIFO, all named like
// recordings, are passed over: opening one for reading would wait for a
// writer, or read without end, so an alarm ends a run that hangs.
TEST(VodFolder, AFolderWithAFifoAndDeviceLinksIsScannedToTheEnd) {
    ScratchDir dir;
    writeVod(dir.file("A.VOD"), kBlock, {{0, {2006, 2006}}});
    ASSERT_EQ(::mkfifo(dir.file("B.VOD").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("C.VOD").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("B.VOD").c_str(), dir.file("D.VOD").c_str()), 0);
    ::alarm(60);
    bool nvrSeen = false;
    const auto rows = ScanVodFolder(dir.path(), nvrSeen);
    ::alarm(0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].FileName, "A.VOD");
    EXPECT_EQ(rows[0].FileCount, 1);
}

// Names that are not UTF-8 are kept as the file system's bytes, so the file is found again.
TEST(VodFolder, NamesKeepTheFileSystemsBytes) {
    ScratchDir dir;
    const std::string name = "\xE9t\xE9.vod";
    writeVod(dir.file(name), 2 * kBlock, {{0, {2006, 0}}, {1, {2006, 2007}}});
    bool nvrSeen = false;
    const auto rows = ScanVodFolder(dir.path(), nvrSeen);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].FileName, name);
    EXPECT_EQ(rows[0].FilePath, dir.path() + "/" + name);
    EXPECT_EQ(rows[0].StartTime.Year, 2006);
    EXPECT_EQ(rows[0].EndTime.Year, 2007);
}

TEST(VodFolder, RowsCarryTheFileCountAndTheNvrFlag) {
    ScratchDir dir;
    writeVod(dir.file("1.VOD"), kBlock, {{0, {2006, 2006}}});
    writeVod(dir.file("2.VOD"), kBlock, {{0, {2006, 2006}}}, true);
    bool nvrSeen = false;
    std::vector<int> progress;
    const auto rows = ScanVodFolder(dir.path(), nvrSeen, [&](int p) { progress.push_back(p); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].FileCount, 2);
    EXPECT_EQ(rows[1].FileCount, 2);
    EXPECT_EQ(rows[1].NvrFlag, 1);
    EXPECT_TRUE(nvrSeen);
    EXPECT_EQ(progress, (std::vector<int>{0, 50}));
}

TEST(VodFolder, KeepsNoMoreFilesThanTheListsCanNumber) {
    ScratchDir dir;
    for (size_t i = 0; i <= kMaxVodFiles; ++i) {
        const int fd = ::open(dir.file("F" + std::to_string(10000 + i) + ".VOD").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    bool nvrSeen = false;
    const auto rows = ScanVodFolder(dir.path(), nvrSeen);
    ASSERT_EQ(rows.size(), kMaxVodFiles);
    EXPECT_EQ(rows.back().FileCount, static_cast<int32_t>(kMaxVodFiles));
    EXPECT_EQ(rows.back().FileName, "F13999.VOD");
}

}  // namespace
