#include "automation/AutomationModule.h"

#include <QCoreApplication>
#include <QTimer>

#include "ui/MessageBoxes.h"

namespace automation {

AutomationModule::AutomationModule(const AutomationSwitches& switches, std::function<void()> endProgram)
    : switches_(switches), endProgram_(std::move(endProgram)) {}

int AutomationModule::lock() { return ++lockCount_; }

int AutomationModule::unlock() {
    --lockCount_;
    if (lockCount_ == 0 && switches_.automation && endProgram_) {
        QTimer::singleShot(0, QCoreApplication::instance(), endProgram_);
    }
    return lockCount_;
}

bool AutomationModule::closeCheck() const {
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
