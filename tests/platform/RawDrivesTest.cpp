// The raw drives on image files: what a drive path may name, the one
// descriptor a drive keeps and when it is opened afresh, and the read-ahead
// window, which must give exactly the bytes of the drive whatever the walk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/RawDrives.h"
#include "platform/Trace.h"

namespace {

namespace fs = std::filesystem;

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "quillon-drives-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class Drives {
public:
    explicit Drives(const std::string& list) {
        ::setenv("QUILLON_DRIVES", list.c_str(), 1);
        platform::forgetDrives();
    }
    ~Drives() {
        ::unsetenv("QUILLON_DRIVES");
        platform::forgetDrives();
    }
};

std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13 + (i >> 9) * 7);
    return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readSector(int drive, uint64_t sector) {
    std::vector<uint8_t> bytes(512);
    const int64_t got = platform::readDrive(drive, sector * 512, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return bytes;
}

// How many of this process's descriptors are open on the path.
int descriptorsOn(const std::string& path) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target == fs::path(path)) ++count;
    }
    return count;
}

struct TraceText {
    std::string text;
    TraceText() {
        platform::setTraceHook([](const char* line, void* self) { static_cast<TraceText*>(self)->text += line; }, this);
    }
    ~TraceText() { platform::setTraceHook(nullptr, nullptr); }
};

TEST(RawDrives, OnlyBlockDevicesAndRegularFilesAreDrives) {
    Scratch scratch;
    const std::string fifo = scratch.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(scratch.file("folder"));
    struct Case {
        const char* name;
        std::string path;
        bool traced;  // a path that exists but names no drive is named in a trace line
    };
    const Case cases[] = {
        {.name = "a FIFO without a writer", .path = fifo, .traced = true},
        {.name = "a folder", .path = scratch.file("folder"), .traced = true},
        {.name = "a character device", .path = "/dev/null", .traced = true},
        {.name = "a missing file", .path = scratch.file("missing.img"), .traced = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drives drives(c.path);
        TraceText trace;
        std::vector<uint8_t> sector(512, 0xAA);
        EXPECT_EQ(platform::readDrive(0, 0, sector.data(), sector.size()), -1);
        EXPECT_EQ(platform::writeDrive(0, 0, sector.data(), sector.size()), -1);
        EXPECT_EQ(platform::driveSizeBytes(0), -1);
        const std::string line = "drive 0: " + c.path + " is neither a block device nor a disk image\n";
        EXPECT_EQ(trace.text.find(line) != std::string::npos, c.traced) << trace.text;
    }
}

TEST(RawDrives, ADriveKeepsOneDescriptorAcrossReadsAndWrites) {
    Scratch scratch;
    const std::string image = scratch.file("disk.img");
    writeFile(image, pattern(64 * 512, 1));
    Drives drives(image);
    for (uint64_t sector : {0, 9, 3, 4, 5, 40, 2}) ASSERT_EQ(readSector(0, sector).size(), 512u);
    const std::vector<uint8_t> changed = pattern(512, 99);
    ASSERT_EQ(platform::writeDrive(0, 7 * 512, changed.data(), changed.size()), 512);
    EXPECT_EQ(platform::driveSizeBytes(0), 64 * 512);
    EXPECT_EQ(descriptorsOn(image), 1);
}

// A drive keeps its descriptor until it is forgotten (as a probe of the drive
// does) or the drive list names another path.
TEST(RawDrives, ADriveIsOpenedAfreshWhenForgottenOrWhenTheDriveListChanges) {
    Scratch scratch;
    const std::string first = scratch.file("first.img");
    const std::string second = scratch.file("second.img");
    writeFile(first, pattern(8 * 512, 1));
    writeFile(second, pattern(8 * 512, 2));
    Drives drives(first);
    EXPECT_EQ(readSector(0, 0), pattern(512, 1));

    // Another file under the same name, as a new image written in place of the
    // old: read through the kept descriptor until the drive is forgotten.
    fs::remove(first);
    writeFile(first, pattern(16 * 512, 3));
    EXPECT_EQ(readSector(0, 0), pattern(512, 1));
    platform::forgetDrive(0);
    EXPECT_EQ(readSector(0, 0), pattern(512, 3));
    EXPECT_EQ(platform::driveSizeBytes(0), 16 * 512);

    ::setenv("QUILLON_DRIVES", (":" + second).c_str(), 1);
    EXPECT_EQ(readSector(0, 0), pattern(512, 3));  // the list is read again when a drive is forgotten
    platform::forgetDrives();
    EXPECT_TRUE(readSector(0, 0).empty());
    EXPECT_EQ(readSector(1, 0), pattern(512, 2));
    EXPECT_EQ(descriptorsOn(first), 0);
}

// Walks that read forward, the way a chain of stream headers is followed, are
// served from the window; each must read what the file holds, up to a short
// last read at the end of the drive.
TEST(RawDrives, ForwardWalksReadTheDrivesBytesThroughTheWindow) {
    Scratch scratch;
    const std::string image = scratch.file("disk.img");
    const uint64_t sectors = 5000;  // a little over two windows
    const std::vector<uint8_t> bytes = pattern(sectors * 512 + 200, 7);
    writeFile(image, bytes);
    Drives drives(image);
    struct Case {
        const char* name;
        uint64_t first;
        uint64_t step;
        uint64_t backEvery;  // every n-th read goes back to sector 0 first (0: never)
    };
    const Case cases[] = {
        {.name = "sector after sector", .first = 0, .step = 1, .backEvery = 0},
        {.name = "forward by 37 sectors", .first = 5, .step = 37, .backEvery = 0},
        {.name = "forward by more than a window", .first = 1, .step = 2100, .backEvery = 0},
        {.name = "forward with a read of sector 0 between", .first = 1, .step = 3, .backEvery = 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t reads = 0;
        for (uint64_t sector = c.first; sector <= sectors; sector += c.step) {
            if (c.backEvery != 0 && ++reads % c.backEvery == 0) {
                ASSERT_EQ(readSector(0, 0), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 512));
            }
            const std::vector<uint8_t> got = readSector(0, sector);
            const size_t at = static_cast<size_t>(sector * 512);
            const size_t want = std::min<size_t>(512, bytes.size() - at);
            ASSERT_EQ(got, std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + want)) << "sector " << sector;
        }
    }
    EXPECT_TRUE(readSector(0, sectors + 1).empty());
}

// A read of a picture record right after the sector that names it is larger
// than the first windows of a walk: it must come back whole all the same.
TEST(RawDrives, AReadLargerThanTheWindowComesBackWhole) {
    Scratch scratch;
    const std::string image = scratch.file("disk.img");
    const std::vector<uint8_t> bytes = pattern(400 * 512, 9);
    writeFile(image, bytes);
    Drives drives(image);
    for (const size_t n : {size_t(40 << 10), size_t(64 << 10)}) {
        SCOPED_TRACE(n);
        platform::forgetDrive(0);
        ASSERT_EQ(readSector(0, 0).size(), 512u);
        std::vector<uint8_t> got(n);
        ASSERT_EQ(platform::readDrive(0, 1024, got.data(), n), int64_t(n));
        EXPECT_EQ(got, std::vector<uint8_t>(bytes.begin() + 1024, bytes.begin() + 1024 + long(n)));
    }
}

TEST(RawDrives, AWriteIsSeenByTheNextReadOfAWalk) {
    Scratch scratch;
    const std::string image = scratch.file("disk.img");
    const std::vector<uint8_t> bytes = pattern(64 * 512, 4);
    writeFile(image, bytes);
    Drives drives(image);
    for (uint64_t sector = 0; sector < 4; ++sector) readSector(0, sector);
    const std::vector<uint8_t> changed = pattern(512, 200);
    ASSERT_EQ(platform::writeDrive(0, 6 * 512, changed.data(), changed.size()), 512);
    EXPECT_EQ(readSector(0, 5), std::vector<uint8_t>(bytes.begin() + 5 * 512, bytes.begin() + 6 * 512));
    EXPECT_EQ(readSector(0, 6), changed);
}

}  // namespace
