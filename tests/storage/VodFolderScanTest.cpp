// The File Mode folder scan: which files are listed and the times found in them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "platform/FileIo.h"
#include "storage/VodFolderScan.h"
#include "storage/records/RecTime.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/ScratchDir.h"

namespace {

using test_names::PrintTo;

constexpr uint64_t kBlock = 2097152;
constexpr uint64_t kFourTerabytes = uint64_t(4) << 40;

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
    bool nvr = false;
    uint16_t startYear = 0;
    uint8_t startSecond = 0;  // which block gave the start time
    uint16_t endYear = 0;
    uint8_t endSecond = 0;
};

class VodTimes : public ::testing::TestWithParam<TimesCase> {};

// A file's bytes with every header read counted; without holes, every
// offset counts as data, as on a file system that keeps none.
class CountedBytes final : public VodFileBytes {
public:
    CountedBytes(const std::string& path, bool holes) : file_(path), holes_(holes) {}
    uint64_t sizeBytes() const override { return file_.sizeBytes(); }
    int64_t readAt(uint64_t byteOffset, void* destination, size_t n) const override {
        ++reads;
        return file_.readAt(byteOffset, destination, n);
    }
    uint64_t dataFrom(uint64_t byteOffset) const override { return holes_ ? file_.dataFrom(byteOffset) : byteOffset; }
    mutable int reads = 0;

private:
    platform::RegularFile file_;
    bool holes_;
};

void expectTimes(const TVodFileRow& row, const TimesCase& c) {
    EXPECT_EQ(row.FileSize, c.size);
    EXPECT_EQ(row.NvrFlag, c.nvr ? 1 : 0);
    EXPECT_EQ(row.StartTime.Year, c.startYear);
    EXPECT_EQ(row.StartTime.Second, c.startSecond);
    EXPECT_EQ(row.EndTime.Year, c.endYear);
    EXPECT_EQ(row.EndTime.Second, c.endSecond);
}

// The same times whether the holes of the sparse file are passed over or read.
TEST_P(VodTimes, FindsStartAndEnd) {
    const TimesCase& c = GetParam();
    ScratchDir dir;
    writeVod(dir.file("A.VOD"), c.size, c.blocks, c.nvr);
    const TVodFileRow row = scanVodFile(dir.path(), "A.VOD");
    EXPECT_EQ(row.FilePath, dir.path() + "/A.VOD");
    expectTimes(row, c);

    TVodFileRow read;
    findVodTimes(CountedBytes(dir.file("A.VOD"), false), read);
    expectTimes(read, c);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VodTimes,
    ::testing::Values(
        TimesCase{.name = "DatedAtBothEnds", .size = 4 * kBlock, .blocks = {{0, {2006, 0}}, {3, {2006, 2006}}},
                  .startYear = 2006, .endYear = 2006, .endSecond = 3},
        TimesCase{.name = "StartPastUndatedBlocks", .size = 10 * kBlock,
                  .blocks = {{0, {0, 0}}, {3, {2007, 2007}}, {9, {2007, 2007}}}, .startYear = 2007,
                  .startSecond = 3, .endYear = 2007, .endSecond = 9},
        // The start search reads up to block B / 2 and no further.
        TimesCase{.name = "FirstDatedBlockAtHalf", .size = 10 * kBlock, .blocks = {{5, {2007, 2007}}},
                  .startYear = 2007, .startSecond = 5, .endYear = 2007, .endSecond = 5},
        TimesCase{.name = "FirstDatedBlockAtHalfOfAnOddCount", .size = 11 * kBlock, .blocks = {{5, {2007, 2007}}},
                  .startYear = 2007, .startSecond = 5, .endYear = 2007, .endSecond = 5},
        TimesCase{.name = "UndatedFirstHalf", .size = 10 * kBlock, .blocks = {{6, {2007, 2007}}}, .endYear = 2007,
                  .endSecond = 6},
        TimesCase{.name = "UnderOneBlock", .size = kBlock / 2, .blocks = {{0, {2008, 2008}}}, .startYear = 2008,
                  .endYear = 2008},
        TimesCase{.name = "EndInTrailingPartBlock", .size = 3 * kBlock + kBlock / 2,
                  .blocks = {{0, {2009, 0}}, {3, {2009, 2010}}}, .startYear = 2009, .endYear = 2010, .endSecond = 3},
        TimesCase{.name = "NvrKeepsAnUndatedStart", .size = 2 * kBlock, .blocks = {{0, {0, 0}}, {1, {0, 2011}}},
                  .nvr = true, .endYear = 2011, .endSecond = 1},
        TimesCase{.name = "ImplausibleStartGivesNoTimes", .size = 2 * kBlock, .blocks = {{0, {3001, 3001}}}},
        TimesCase{.name = "TooShortForAHeader", .size = 1000, .blocks = {}}),
    test_names::RowName());

struct ClaimCase {
    const char* name;
    TimesCase file;
    int mostReads;
};

// Files of 4 TB that hold a few headers: what the scan reads follows the
// blocks the file holds, however many it claims.
TEST(VodTimes, HeadersReadFollowTheDataNotTheSize) {
    const uint64_t lastBlock = kFourTerabytes / kBlock - 1;
    const ClaimCase cases[] = {
        {.name = "all zero", .file = {.name = "", .size = kFourTerabytes, .blocks = {}}, .mostReads = 2},
        {.name = "dated at both ends",
         .file = {.name = "",
                  .size = kFourTerabytes,
                  .blocks = {{0, {2006, 0}}, {lastBlock, {2006, 2006}}},
                  .startYear = 2006,
                  .endYear = 2006,
                  .endSecond = uint8_t(lastBlock)},
         .mostReads = 2},
        {.name = "undated leading blocks, then one dated block",
         .file = {.name = "",
                  .size = kFourTerabytes,
                  .blocks = {{3, {2007, 2007}}},
                  .startYear = 2007,
                  .startSecond = 3,
                  .endYear = 2007,
                  .endSecond = 3},
         .mostReads = 4},
        {.name = "the last dated block far below the end",
         .file = {.name = "",
                  .size = kFourTerabytes,
                  .blocks = {{0, {2006, 0}}, {1000, {2006, 2006}}},
                  .startYear = 2006,
                  .endYear = 2006,
                  .endSecond = uint8_t(1000)},
         .mostReads = 3},
    };
    ScratchDir dir;
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeVod(dir.file("A.VOD"), c.file.size, c.file.blocks);
        const CountedBytes bytes(dir.file("A.VOD"), true);
        if (bytes.dataFrom(0) == 0 && c.file.blocks.empty()) GTEST_SKIP() << "the file system keeps no holes";
        TVodFileRow row;
        findVodTimes(bytes, row);
        expectTimes(row, c.file);
        EXPECT_LE(bytes.reads, c.mostReads);
    }
}

// A file of 4 TB whose every block holds data, but none at its header: each
// header lies in a hole of its own. Only the last block is dated.
class HeadersInHoles final : public VodFileBytes {
public:
    uint64_t sizeBytes() const override { return kFourTerabytes; }
    int64_t readAt(uint64_t byteOffset, void* destination, size_t n) const override {
        ++calls;
        std::memset(destination, 0, n);
        if (byteOffset == kFourTerabytes - kBlock) {
            uint8_t* header = static_cast<uint8_t*>(destination);
            TRecTime{2012, 1, 5, 0, 10, 0, 0}.write(header + 4);
            TRecTime{2012, 2, 5, 0, 11, 0, 0}.write(header + 12);
        }
        return int64_t(n);
    }
    uint64_t dataFrom(uint64_t byteOffset) const override {
        ++calls;
        const uint64_t inBlock = byteOffset % kBlock;
        return inBlock < kDataInBlock ? byteOffset - inBlock + kDataInBlock : byteOffset;
    }
    static constexpr uint64_t kDataInBlock = 4096;
    mutable int64_t calls = 0;
};

// The start search passes the million holes of the file's first half no
// more often than it may read headers, and the end search still finds the
// last block's time.
TEST(VodTimes, HolesPassedAreBoundedLikeTheHeadersRead) {
    constexpr int64_t kMostHeadersASearchReads = 65536;
    const HeadersInHoles file;
    TVodFileRow row;
    findVodTimes(file, row);
    EXPECT_EQ(row.StartTime.Year, 0);
    EXPECT_EQ(row.EndTime.Year, 2012);
    EXPECT_LE(file.calls, kMostHeadersASearchReads + 16);
}

TEST(VodFolder, ListsRegularVodFilesSortedWithoutRegardToCase) {
    ScratchDir dir;
    writeVod(dir.file("b.vod"), 4096, {});
    writeVod(dir.file("A.VOD"), 4096, {});
    writeVod(dir.file("C.Vod"), 4096, {});
    writeVod(dir.file("notes.txt"), 10, {});
    ASSERT_EQ(::mkfifo(dir.file("FIFO.VOD").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("DEV.VOD").c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file("FOLDER.VOD").c_str(), 0755), 0);
    EXPECT_EQ(listVodFiles(dir.path()), (std::vector<std::string>{"A.VOD", "b.vod", "C.Vod"}));
}

TEST(VodFolder, AFifoNamedLikeARecordingIsNeverOpened) {
    ScratchDir dir;
    const std::string fifo = dir.file("X.VOD");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Scanning the file directly must not block on the FIFO.
    const TVodFileRow row = scanVodFile(dir.path(), "X.VOD");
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
    const auto rows = scanVodFolder(dir.path(), nvrSeen);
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
    const auto rows = scanVodFolder(dir.path(), nvrSeen);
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
    const auto rows = scanVodFolder(dir.path(), nvrSeen, [&](int p) { progress.push_back(p); });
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
    const auto rows = scanVodFolder(dir.path(), nvrSeen);
    ASSERT_EQ(rows.size(), kMaxVodFiles);
    EXPECT_EQ(rows.back().FileCount, static_cast<int32_t>(kMaxVodFiles));
    EXPECT_EQ(rows.back().FileName, "F13999.VOD");
}

}  // namespace
