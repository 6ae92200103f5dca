/*
 * Keeps an automation start running while any lock or running call remains, and ends it through
 * endProgram once both reach zero. One single-shot timer holds the idle grace: lock and the start
 * of each call stop it, while the end of a call and serveClients start it when idle. Its timeout
 * checks idle again before ending. unlock posts that check to the loop without the grace, busLost
 * posts an unconditional end, and end calls endProgram at most once.
 */
#include "automation/AutomationModule.h"

#include "ui/MessageBoxes.h"

namespace automation {

AutomationModule::AutomationModule(const AutomationSwitches& switches, std::function<void()> endProgram,
                                   std::chrono::milliseconds idleGrace)
    : switches_(switches), endProgram_(std::move(endProgram)) {
    idleEnd_.setSingleShot(true);
    idleEnd_.setInterval(idleGrace);
    // The timer is the lambda's context object, so the connection lives exactly as long as the
    // timer.
    QObject::connect(&idleEnd_, &QTimer::timeout, &idleEnd_, [this] { endWhenIdle(); });
}

std::chrono::milliseconds AutomationModule::idleGraceFromEnvironment() {
    bool number = false;
    const int milliseconds = qEnvironmentVariableIntValue("QUILLON_AUTOMATION_GRACE_MS", &number);
    // For example, "250" gives 250 ms, while "0", "-5", "abc" or an unset variable gives
    // kIdleGrace.
    return number && milliseconds > 0 ? std::chrono::milliseconds(milliseconds) : kIdleGrace;
}

int AutomationModule::lock() {
    idleEnd_.stop();
    return ++lockCount_;
}

int AutomationModule::unlock() {
    --lockCount_;
    // The end waits for the loop, so that the call that released the module
    // is answered first.
    if (switches_.automation && lockCount_ == 0) QTimer::singleShot(0, &idleEnd_, [this] { endWhenIdle(); });
    return lockCount_;
}

AutomationModule::Call::Call(AutomationModule& module) : module_(module) { module_.callBegins(); }

AutomationModule::Call::~Call() { module_.callEnds(); }

void AutomationModule::callBegins() {
    idleEnd_.stop();
    ++callsRunning_;
}

void AutomationModule::callEnds() {
    --callsRunning_;
    if (idle()) idleEnd_.start();
}

bool AutomationModule::idle() const { return switches_.automation && lockCount_ <= 0 && callsRunning_ == 0; }

void AutomationModule::serveClients() {
    if (idle()) idleEnd_.start();
}

// Between the posted end and its turn a client may have taken the module,
// or a call may have begun.
void AutomationModule::endWhenIdle() {
    // Between the posted end and its turn a client may have locked the module or begun a call; the
    // check lets those keep the start alive.
    if (idle()) end();
}

void AutomationModule::busLost() {
    if (switches_.automation) QTimer::singleShot(0, &idleEnd_, [this] { end(); });
}

void AutomationModule::end() {
    idleEnd_.stop();
    // ended_ keeps a busLost end and an idle end from both calling endProgram; with no endProgram,
    // ended_ stays false and nothing happens.
    if (ended_ || !endProgram_) return;
    ended_ = true;
    endProgram_();
}

bool AutomationModule::closeCheck() const {
    // With no lock held, it agrees without showing the box.
    if (lockCount_ <= 0) return true;
    const QString text = QStringLiteral(
        "There are still active COM objects in this application.  One or more clients may have references to "
        "these objects, so manually closing this application may cause those client application(s) to "
        "fail.\r\n\r\nAre you sure you want to close this application?");
    const ui::MessageButton answer = ui::showMessage(
        {QStringLiteral("COM Server Warning"), text, ui::MessageIcon::Warning, ui::Yes | ui::No, ui::No});
    return answer == ui::Yes;
}

}  // namespace automation
