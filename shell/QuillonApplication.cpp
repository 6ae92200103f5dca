#include "shell/QuillonApplication.h"

#include "shell/FontSubstitutes.h"
#include "shell/common/HandlerGuard.h"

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
    quit();
    return true;
}

}  // namespace shell
