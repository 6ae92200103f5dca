// An exclusive lock on a file, held by one process at a time: the system lets
// go of it when the holder ends, however it ends, so a lock never outlives
// the process that took it. The holder that lets go removes the file.
#pragma once

#include <chrono>
#include <string>

namespace platform {

class ExclusiveLock {
public:
    // Takes the lock on the file at path (created when missing), waiting up
    // to patience while another process holds it; held() tells whether it
    // was taken. The lock is held until this object goes. An empty path
    // takes none.
    ExclusiveLock(const std::string& path, std::chrono::milliseconds patience);
    ~ExclusiveLock();
    ExclusiveLock(ExclusiveLock&& other) noexcept;
    ExclusiveLock& operator=(ExclusiveLock&&) = delete;
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return descriptor_ >= 0; }

private:
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace platform
