// Collects the trace lines written while it lives, whether or not the trace
// sink is on.
#pragma once

#include <string>

#include "platform/Trace.h"

class TraceLines {
public:
    TraceLines() {
        platform::setTraceHook([](const char* text, void* self) { static_cast<TraceLines*>(self)->text += text; },
                               this);
    }
    ~TraceLines() { platform::setTraceHook(nullptr, nullptr); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    std::string text;
};
