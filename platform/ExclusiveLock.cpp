#include "platform/ExclusiveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace platform {
namespace {

// How often a waiting process asks again: the holder's end is not announced.
constexpr std::chrono::milliseconds kRetry{10};

enum class Attempt { Taken, Busy, Failed };

// A holder removes the file as it lets go, so a lock taken on a file that
// the path no longer names is a lock no later taker would see.
bool stillNamedBy(int descriptor, const std::string& path) {
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The lock needs no write access to the file.
Attempt tryOnce(const std::string& path, int& descriptor) {
    descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return Attempt::Failed;
    int locked;
    do {
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0 && stillNamedBy(descriptor, path)) return Attempt::Taken;
    const Attempt outcome = locked == 0 || errno == EWOULDBLOCK ? Attempt::Busy : Attempt::Failed;
    ::close(descriptor);
    descriptor = -1;
    return outcome;
}

}  // namespace

ExclusiveLock::ExclusiveLock(const std::string& path, std::chrono::milliseconds patience) : path_(path) {
    if (path.empty()) return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Attempt attempt = tryOnce(path, descriptor_);
        if (attempt != Attempt::Busy || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(kRetry);
    }
}

ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

// The file goes first: a process waiting on it finds it gone and takes a
// new one at the same path. Closing the descriptor lets go of the lock.
ExclusiveLock::~ExclusiveLock() {
    if (descriptor_ < 0) return;
    ::unlink(path_.c_str());
    ::close(descriptor_);
}

}  // namespace platform
