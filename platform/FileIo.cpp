// Linux implementation of the file layer.
#include "platform/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/CheckedOpen.h"
#include "platform/WholeTransfer.h"

namespace platform {
namespace {

// Only regular files: a FIFO or device that carries a recording's name must
// not stall or feed the reader. sizeBytes, when given, receives the file's size.
int openRegular(const std::string& path, int flags, uint64_t* sizeBytes = nullptr) {
    struct stat status {};
    const int fd = openCheckedKind(path, flags, kRegularFile, status);
    if (fd >= 0 && sizeBytes) *sizeBytes = static_cast<uint64_t>(status.st_size);
    return fd;
}

}  // namespace

int64_t readFileAt(const std::string& path, uint64_t byteOffset, void* destination, size_t n) {
    const int fd = openRegular(path, O_RDONLY);
    if (fd < 0) return -1;
    const int64_t got = preadWhole(fd, byteOffset, destination, n);
    ::close(fd);
    return got;
}

RegularFile::RegularFile(const std::string& path) { fd_ = openRegular(path, O_RDONLY, &sizeBytes_); }

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t RegularFile::readAt(uint64_t byteOffset, void* destination, size_t n) const {
    if (fd_ < 0) return -1;
    return preadWhole(fd_, byteOffset, destination, n);
}

uint64_t RegularFile::dataFrom(uint64_t byteOffset) const {
    if (fd_ < 0 || byteOffset >= sizeBytes_) return sizeBytes_;
    const off_t data = ::lseek(fd_, static_cast<off_t>(byteOffset), SEEK_DATA);
    if (data >= 0) return std::min(static_cast<uint64_t>(data), sizeBytes_);
    // ENXIO: nothing but a hole up to the end. Any other failure tells
    // nothing, so the bytes count as data and are read.
    return errno == ENXIO ? sizeBytes_ : byteOffset;
}

int64_t writeFileAt(const std::string& path, uint64_t byteOffset, const void* source, size_t n) {
    const int fd = openRegular(path, O_WRONLY | O_CREAT);
    if (fd < 0) return -1;
    const int64_t put = pwriteWhole(fd, byteOffset, source, n);
    if (::close(fd) != 0) return -1;
    return put;
}

std::vector<std::string> listRegularFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The folder's own record of the type spares a stat; links and file
        // systems that do not record types are looked at.
        if (entry->d_type == DT_REG) {
            names.push_back(name);
            continue;
        }
        if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        struct stat st {};
        if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

int64_t fileSizeBytes(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace platform
