// The lock one process holds at a time: the next taker waits for it or goes
// without, a holder that ends, even killed, lets go of it, and the last to
// let go removes the file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/ExclusiveLock.h"

namespace {

using namespace std::chrono_literals;
using platform::ExclusiveLock;

// A lock file of its own for each test, removed afterwards.
class LockFile {
public:
    LockFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-lock-XXXXXX").string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0) throw std::runtime_error("no lock file");
        ::close(descriptor);
        path_ = pattern;
    }
    ~LockFile() { std::filesystem::remove(path_); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(ExclusiveLock, OneHolderAtATimeAndTheNextTakesItOnceTheHolderLetsGo) {
    const LockFile file;
    std::optional<ExclusiveLock> holder(std::in_place, file.path(), 0ms);
    ASSERT_TRUE(holder->held());
    EXPECT_FALSE(ExclusiveLock(file.path(), 0ms).held());
    bool nextHeld = false;
    std::thread next([&] { nextHeld = ExclusiveLock(file.path(), 60s).held(); });
    holder.reset();
    next.join();
    EXPECT_TRUE(nextHeld);
    EXPECT_FALSE(std::filesystem::exists(file.path()));  // the last to let go leaves no file behind
    EXPECT_TRUE(ExclusiveLock(file.path(), 0ms).held());
}

TEST(ExclusiveLock, AHolderKilledLetsGo) {
    const LockFile file;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const ExclusiveLock lock(file.path(), 0ms);
        const char held = lock.held() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 1);
    EXPECT_FALSE(ExclusiveLock(file.path(), 0ms).held());
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(ExclusiveLock(file.path(), 0ms).held());
}

TEST(ExclusiveLock, AFileThatCannotBeMadeGivesNoLock) {
    EXPECT_FALSE(ExclusiveLock("", 0ms).held());
    EXPECT_FALSE(ExclusiveLock("/nonexistent-folder/quillon.lock", 0ms).held());
}

}  // namespace
