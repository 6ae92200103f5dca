// Linux implementation of the raw-drive layer: pread/pwrite on the device or
// image file named for the drive, opened for one call at a time.
#include "platform/RawDrives.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr uint64_t kBytesPerCylinder = 255ull * 63ull * 512ull;  // 8,225,280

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

int openDrive(int drive, int flags) {
    const std::string path = drivePath(drive);
    if (path.empty()) return -1;
    return ::open(path.c_str(), flags | O_CLOEXEC);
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
    ScopedFd fd(openDrive(drive, O_RDONLY));
    if (!fd.ok()) return -1;
    auto* out = static_cast<char*>(destination);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd.get(), out + done, n - done, static_cast<off_t>(byteOffset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? static_cast<int64_t>(done) : -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t writeDrive(int drive, uint64_t byteOffset, const void* source, size_t n) {
    ScopedFd fd(openDrive(drive, O_RDWR));
    if (!fd.ok()) return -1;
    const auto* in = static_cast<const char*>(source);
    size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd.get(), in + done, n - done, static_cast<off_t>(byteOffset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (put == 0) break;
        done += static_cast<size_t>(put);
    }
    if (::fsync(fd.get()) != 0) return -1;
    return static_cast<int64_t>(done);
}

int64_t driveSizeBytes(int drive) {
    ScopedFd fd(openDrive(drive, O_RDONLY));
    if (!fd.ok()) return -1;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return -1;
    if (S_ISBLK(st.st_mode)) {
        uint64_t bytes = 0;
        if (::ioctl(fd.get(), BLKGETSIZE64, &bytes) != 0) return -1;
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
