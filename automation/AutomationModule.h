// The process-wide side of the automation server: how the program was
// started, the lock count of live automation objects and clients, the check
// that asks before a program with live clients ends, and the end of an
// automation start once no client holds it or its bus has gone.
#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

#include "automation/AutomationSwitches.h"

namespace automation {

class AutomationModule {
public:
    // How long an automation start that no client holds waits for a client's
    // next call before it ends: a client that calls without taking the
    // object finds the same copy for its next call.
    static constexpr std::chrono::milliseconds kIdleGrace{5000};

    // The grace the program runs with: kIdleGrace, unless the environment
    // variable QUILLON_AUTOMATION_GRACE_MS gives a number of milliseconds
    // above 0 (the tests shorten it to place calls around a copy's end).
    static std::chrono::milliseconds idleGraceFromEnvironment();

    // endProgram ends the message loop; it is called from the loop, once,
    // when an "AUTOMATION" start has no one left to serve.
    AutomationModule(const AutomationSwitches& switches, std::function<void()> endProgram,
                     std::chrono::milliseconds idleGrace = kIdleGrace);

    // The automation objects take and release the module; the count may be
    // read at any time. The release of the last ends an automation start
    // at once, unless a call is still running.
    int lock();
    int unlock();
    int lockCount() const { return lockCount_; }
    bool startedForAutomation() const { return switches_.automation; }

    // A client's call keeps an automation start running while it runs; once
    // it has returned and no client holds the module, the start ends when
    // the grace passes without another call.
    class Call {
    public:
        explicit Call(AutomationModule& module);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        AutomationModule& module_;
    };

    // The message loop is about to run: an automation start that no client
    // holds by the end of the grace ends, as after a call.
    void serveClients();

    // The bus the clients call through has gone: no client can reach an
    // automation start any more, so it ends, whoever held it.
    void busLost();

    // The application's termination check: agrees at once while no object
    // lives; otherwise asks the operator (the "COM Server Warning" box) and
    // agrees only on Yes.
    bool closeCheck() const;

private:
    void callBegins();
    void callEnds();
    bool idle() const;
    void endWhenIdle();
    void end();

    AutomationSwitches switches_;
    std::function<void()> endProgram_;
    int lockCount_ = 0;
    int callsRunning_ = 0;
    QTimer idleEnd_;
    bool ended_ = false;
};

}  // namespace automation
