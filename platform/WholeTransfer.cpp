/*
 * Loops pread and pwrite until the whole span has moved, advancing the offset by what each call
 * moved and retrying calls a signal interrupted.
 */
#include "platform/WholeTransfer.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

int64_t preadWhole(int fd, uint64_t byteOffset, void* destination, size_t n) {
    auto* out = static_cast<char*>(destination);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(byteOffset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return done > 0 ? static_cast<int64_t>(done) : -1;
        }
        // A zero return marks the end: asking for 8 bytes where 5 remain returns 5.
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t pwriteWhole(int fd, uint64_t byteOffset, const void* source, size_t n) {
    const auto* in = static_cast<const char*>(source);
    size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd, in + done, n - done, static_cast<off_t>(byteOffset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            // Unlike the read, a failing write returns -1 even after earlier bytes were written.
            return -1;
        }
        if (put == 0) break;
        done += static_cast<size_t>(put);
    }
    return static_cast<int64_t>(done);
}

}  // namespace platform
