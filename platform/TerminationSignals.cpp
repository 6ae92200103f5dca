/*
 * Turns SIGTERM, SIGINT and SIGHUP into bytes on a non-blocking pipe: the first call to
 * terminationSignalDescriptor creates the pipe and installs the handlers, each signal writes one
 * byte, and the event loop watches the read end and empties it with drainTerminationSignals.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

int pipeEnds[2] = {-1, -1};

// Only async-signal-safe calls here: write one byte and keep errno.
void onTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // With the write end non-blocking, a full pipe drops the byte instead of hanging the handler.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

bool setUp() {
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) return false;
    }
    return true;
}

}  // namespace

int terminationSignalDescriptor() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = setUp(); });
    return ready ? pipeEnds[0] : -1;
}

void drainTerminationSignals() {
    char bytes[16];
    while (pipeEnds[0] >= 0 && ::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace platform
