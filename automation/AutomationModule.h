// The process-wide side of the automation server: how the program was
// started, the lock count of live automation objects and clients, the check
// that asks before a program with live clients ends, and the end of an
// automation start when its last object goes.
#pragma once

#include <QObject>

#include <functional>

#include "automation/AutomationSwitches.h"

namespace automation {

class AutomationModule {
public:
    // endProgram ends the message loop; it is called through the loop (as a
    // posted quit) when an "AUTOMATION" start loses its last object.
    AutomationModule(const AutomationSwitches& switches, std::function<void()> endProgram);

    // The automation objects take and release the module; the count may be
    // read at any time.
    int lock();
    int unlock();
    int lockCount() const { return lockCount_; }
    bool startedForAutomation() const { return switches_.automation; }

    // The application's termination check: agrees at once while no object
    // lives; otherwise asks the operator (the "COM Server Warning" box) and
    // agrees only on Yes.
    bool closeCheck() const;

private:
    AutomationSwitches switches_;
    std::function<void()> endProgram_;
    int lockCount_ = 0;
};

}  // namespace automation
