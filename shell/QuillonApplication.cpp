#include "shell/QuillonApplication.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include "platform/TerminationSignals.h"
#include "shell/FontSubstitutes.h"
#include "shell/common/HandlerGuard.h"
#include "ui/MessageBoxes.h"

namespace shell {

QuillonApplication::QuillonApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quillon"));
    // The main form hides itself when it closes; whether the program then
    // ends is the termination checks' decision.
    setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
}

bool QuillonApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guardHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void QuillonApplication::addTerminationCheck(std::function<bool()> check) {
    terminationChecks_.push_back(std::move(check));
}

bool QuillonApplication::requestEnd() {
    for (const auto& check : terminationChecks_) {
        if (!check()) return false;
    }
    beginEnd();
    quit();
    return true;
}

void QuillonApplication::addEndStep(std::function<void()> step) { endSteps_.push_back(std::move(step)); }

void QuillonApplication::beginEnd() {
    if (endBegun_) return;
    endBegun_ = true;
    for (const auto& step : endSteps_) step();
}

void QuillonApplication::endOnTerminationSignals(std::function<void()> closeMainForm) {
    closeMainForm_ = std::move(closeMainForm);
    const int descriptor = platform::terminationSignalDescriptor();
    if (descriptor < 0) return;
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    // The signal may come while a box runs its own loop inside a handler; the
    // box is closed at once, and the form only once that handler has returned.
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        platform::drainTerminationSignals();
        endWithoutAsking();
    });
}

void QuillonApplication::endWithoutAsking() {
    beginEnd();
    endRequested_ = true;
    ui::closeMessageBoxesForEnd();
    QMetaObject::invokeMethod(this, [this] { endAfterSignal(); }, Qt::QueuedConnection);
}

void QuillonApplication::endAfterSignal() {
    if (!loopRunning_) return;
    if (closeMainForm_) closeMainForm_();
    quit();
}

int QuillonApplication::run() {
    if (endRequested_) {
        if (closeMainForm_) closeMainForm_();
        return 0;
    }
    loopRunning_ = true;
    const int result = exec();
    loopRunning_ = false;
    return result;
}

}  // namespace shell
