// Acting on the export dialog that the code under test opens modally: a
// timer finds it as the active modal widget while its loop runs.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "shell/export/TExport.h"

namespace shell_test {

// Runs `act` on each export dialog the code under test opens modally, then
// lets it go on; counts the dialogs it saw.
class DialogWatch {
public:
    explicit DialogWatch(std::function<void(TExport&)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TExport*>(QApplication::activeModalWidget());
            if (!dialog || dialog == last_) return;
            last_ = dialog;
            ++seen;
            act_(*dialog);
        });
        timer_.start(5);
    }
    int seen = 0;

private:
    std::function<void(TExport&)> act_;
    QTimer timer_;
    QPointer<TExport> last_;
};

}  // namespace shell_test
