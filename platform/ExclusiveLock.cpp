#include "platform/ExclusiveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace platform {
namespace {

// How often a waiting process asks again: the holder's end is not announced.
constexpr std::chrono::milliseconds kRetry{10};

// False with errno set when the lock is not taken.
bool tryLock(int descriptor) {
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace

ExclusiveLock::ExclusiveLock(const std::string& path, std::chrono::milliseconds patience) {
    if (path.empty()) return;
    // The lock needs no write access to the file.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!tryLock(descriptor)) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(descriptor);
            return;
        }
        std::this_thread::sleep_for(kRetry);
    }
    descriptor_ = descriptor;
}

ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

// Closing the descriptor lets go of the lock.
ExclusiveLock::~ExclusiveLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace platform
