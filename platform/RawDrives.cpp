// Linux implementation of the raw-drive layer. Opening a drive is costly (and
// a walk along a disk reads millions of sectors), so each drive keeps one
// read-only descriptor and a window of read-ahead; writes are rare and open
// the path read-write for the moment of the write.
#include "platform/RawDrives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/CheckedOpen.h"
#include "platform/Trace.h"
#include "platform/WholeTransfer.h"

namespace platform {
namespace {

constexpr uint64_t kBytesPerCylinder = 255ull * 63ull * 512ull;  // 8,225,280
constexpr unsigned kDriveKinds = kBlockDevice | kRegularFile;
// One refill of the window serves a forward walk for this many bytes.
constexpr size_t kReadAheadBytes = 1 << 20;
// Only a read this close after the last one starts a window: a dense walk
// (a chain of stream headers) gains from it, while reads that skip along a
// disk (one block header per recording) would pay a whole window for a sector.
constexpr uint64_t kWalkGapBytes = 64 << 10;
constexpr size_t kFirstWindowBytes = 16 << 10;
constexpr uint64_t kNoRead = UINT64_MAX;
// Drives beyond these have no path.
constexpr int kListedDrives = 32;

class ScopedFd {
public:
    explicit ScopedFd(int fd) : fd_(fd) {}
    ~ScopedFd() { if (fd_ >= 0) ::close(fd_); }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
private:
    int fd_;
};

int openDriveChecked(int drive, const std::string& path, int flags, struct stat& status) {
    const int fd = openCheckedKind(path, flags, kDriveKinds, status);
    if (fd < 0 && status.st_mode != 0) {
        trace("drive %d: %s is neither a block device nor a disk image\n", drive, path.c_str());
    }
    return fd;
}

// A drive's open descriptor, what it was opened on, and its read-ahead window.
class OpenDrive {
public:
    ~OpenDrive() { close(); }

    // Ready for reading the drive's current path; false when it cannot be opened.
    bool ready(int drive, const std::string& path) {
        if (fd_ >= 0 && path == path_) return true;
        close();
        path_ = path;
        struct stat status {};
        fd_ = openDriveChecked(drive, path, O_RDONLY, status);
        return fd_ >= 0;
    }

    bool windowHolds(uint64_t byteOffset, size_t n) const {
        return windowBytes_ > 0 && byteOffset >= windowOffset_ && n <= windowBytes_ &&
               byteOffset - windowOffset_ <= windowBytes_ - n;
    }

    int64_t readFromWindow(uint64_t byteOffset, void* destination, size_t n) {
        std::memcpy(destination, window_.data() + (byteOffset - windowOffset_), n);
        lastEnd_ = byteOffset + n;
        return static_cast<int64_t>(n);
    }

    // A read the window does not hold. A small read that goes on shortly after
    // the last read's end refills the window from its offset; any other read
    // goes straight to the caller.
    int64_t readPast(uint64_t byteOffset, void* destination, size_t n) {
        const bool forward = lastEnd_ != kNoRead && byteOffset >= lastEnd_ && byteOffset - lastEnd_ < kWalkGapBytes;
        walkReads_ = forward && n <= kWalkGapBytes ? walkReads_ + 1 : 0;
        dropWindow();
        int64_t got;
        if (walkReads_ > 0) {
            got = refillWindow(byteOffset, std::max(windowFor(walkReads_), n));
            if (got >= 0) got = std::min<int64_t>(got, static_cast<int64_t>(n));
            if (got > 0) std::memcpy(destination, window_.data(), static_cast<size_t>(got));
        } else {
            got = preadWhole(fd_, byteOffset, destination, n);
        }
        if (got < 0) {
            close();
            return -1;
        }
        lastEnd_ = byteOffset + n;
        return got;
    }

    int descriptor() const { return fd_; }
    void dropWindow() { windowBytes_ = 0; }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        path_.clear();
        dropWindow();
        window_ = {};
        lastEnd_ = kNoRead;
        walkReads_ = 0;
    }

private:
    // The window grows with the walk, so a few close reads (a probe's) cost
    // little and a long walk reads in large pieces.
    static size_t windowFor(unsigned walkReads) {
        return std::min<size_t>(kReadAheadBytes, kFirstWindowBytes << std::min(walkReads - 1, 16u));
    }

    int64_t refillWindow(uint64_t byteOffset, size_t bytes) {
        window_.resize(bytes);
        const int64_t got = preadWhole(fd_, byteOffset, window_.data(), bytes);
        if (got < 0) return -1;
        windowOffset_ = byteOffset;
        windowBytes_ = static_cast<size_t>(got);
        return got;
    }

    std::string path_;
    int fd_ = -1;
    std::vector<uint8_t> window_;
    uint64_t windowOffset_ = 0;
    size_t windowBytes_ = 0;
    uint64_t lastEnd_ = kNoRead;
    unsigned walkReads_ = 0;  // small reads in a row, each shortly after the last
};

// The drive list as read when a drive was last forgotten: every read asks for
// its drive's path, and the list changes only between probes of the drives.
// Call with drivesMutex held.
bool drivePathsStale = true;
const std::string& cachedDrivePath(int drive) {
    static std::vector<std::string> paths;
    if (drivePathsStale) {
        drivePathsStale = false;
        paths.clear();
        for (int d = 0; d < kListedDrives; ++d) paths.push_back(drivePath(d));
    }
    static const std::string none;
    return drive >= 0 && drive < int(paths.size()) ? paths[size_t(drive)] : none;
}

// The GUI thread and the export worker read through the same drives.
std::mutex drivesMutex;
std::map<int, OpenDrive> openDrives;

// The drive ready for reading at its current path, nullptr when it has none or
// cannot be opened. Call with drivesMutex held.
OpenDrive* readyDrive(int drive) {
    const std::string& path = cachedDrivePath(drive);
    if (path.empty()) {
        openDrives.erase(drive);
        return nullptr;
    }
    OpenDrive& open = openDrives[drive];
    return open.ready(drive, path) ? &open : nullptr;
}

}  // namespace

std::string drivePath(int drive) {
    if (drive < 0) return {};
    if (const char* list = std::getenv("QUILLON_DRIVES")) {
        std::string all(list);
        size_t start = 0;
        for (int i = 0;; ++i) {
            const size_t end = all.find(':', start);
            if (i == drive) return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (end == std::string::npos) return {};
            start = end + 1;
        }
    }
    if (drive >= 26) return {};
    return std::string("/dev/sd") + static_cast<char>('a' + drive);
}

int64_t readDrive(int drive, uint64_t byteOffset, void* destination, size_t n) {
    std::lock_guard<std::mutex> lock(drivesMutex);
    // A hit in the window skips the checks of the path: a window lives only
    // through a run of forward reads and ends at the first read it misses.
    if (auto found = openDrives.find(drive); found != openDrives.end() && found->second.windowHolds(byteOffset, n))
        return found->second.readFromWindow(byteOffset, destination, n);
    OpenDrive* open = readyDrive(drive);
    if (!open) return -1;
    return open->readPast(byteOffset, destination, n);
}

void forgetDrive(int drive) {
    std::lock_guard<std::mutex> lock(drivesMutex);
    openDrives.erase(drive);
    drivePathsStale = true;
}

void forgetDrives() {
    std::lock_guard<std::mutex> lock(drivesMutex);
    openDrives.clear();
    drivePathsStale = true;
}

int64_t writeDrive(int drive, uint64_t byteOffset, const void* source, size_t n) {
    const std::string path = drivePath(drive);
    if (path.empty()) return -1;
    {
        // What the window holds may be what this write replaces.
        std::lock_guard<std::mutex> lock(drivesMutex);
        if (auto found = openDrives.find(drive); found != openDrives.end()) found->second.dropWindow();
    }
    struct stat status {};
    ScopedFd fd(openDriveChecked(drive, path, O_RDWR, status));
    if (!fd.ok()) return -1;
    const int64_t put = pwriteWhole(fd.get(), byteOffset, source, n);
    if (put < 0 || ::fsync(fd.get()) != 0) return -1;
    return put;
}

int64_t driveSizeBytes(int drive) {
    std::lock_guard<std::mutex> lock(drivesMutex);
    OpenDrive* open = readyDrive(drive);
    if (!open) return -1;
    struct stat st {};
    if (::fstat(open->descriptor(), &st) != 0) return -1;
    if (S_ISBLK(st.st_mode)) {
        uint64_t bytes = 0;
        if (::ioctl(open->descriptor(), BLKGETSIZE64, &bytes) != 0) return -1;
        return static_cast<int64_t>(bytes);
    }
    return static_cast<int64_t>(st.st_size);
}

DriveGeometry fixedDiskGeometry(uint64_t sizeBytes) {
    DriveGeometry geometry;
    geometry.cylinders = sizeBytes / kBytesPerCylinder;
    geometry.tracksPerCylinder = 255;
    geometry.sectorsPerTrack = 63;
    geometry.bytesPerSector = 512;
    return geometry;
}

bool driveGeometry(int drive, DriveGeometry& geometry) {
    geometry = {};
    const int64_t bytes = driveSizeBytes(drive);
    if (bytes < 0) return false;
    geometry = fixedDiskGeometry(static_cast<uint64_t>(bytes));
    return true;
}

}  // namespace platform
