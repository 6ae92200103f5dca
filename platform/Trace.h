// The trace sink: plain lines on standard error while the Debug setting is
// on, nowhere otherwise.
#pragma once

namespace platform {

void setTraceEnabled(bool enabled);
bool traceEnabled();

// printf-style; the text is written as given (callers supply their own line ends).
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests watch the trace through a hook; it sees every line whether or not the
// sink is enabled. Passing nullptr removes it.
using TraceHook = void (*)(const char* text, void* context);
void setTraceHook(TraceHook hook, void* context);

}  // namespace platform
