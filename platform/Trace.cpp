// Trace lines go to standard error, so an operator who starts Quillon from a
// terminal with Debug set sees what the disk probes and reads found.
#include "platform/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::atomic<bool> enabled{false};
std::atomic<bool> hooked{false};
std::mutex hookMutex;
TraceHook hook = nullptr;
void* hookContext = nullptr;

}  // namespace

void setTraceEnabled(bool on) { enabled = on; }
bool traceEnabled() { return enabled; }

void setTraceHook(TraceHook newHook, void* context) {
    std::lock_guard<std::mutex> lock(hookMutex);
    hook = newHook;
    hookContext = context;
    hooked = newHook != nullptr;
}

void trace(const char* format, ...) {
    // Nobody reads the line: a scan that traces a line per row need not format them.
    if (!enabled && !hooked) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        if (hook) hook(text, hookContext);
    }
    if (enabled) std::fputs(text, stderr);
}

}  // namespace platform
