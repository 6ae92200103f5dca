// The automation object on the session bus: the name Quillon.QRT_AI with the
// object /QRT_AI, registered before the message loop and given up after it.
#pragma once

#include <QObject>

#include "automation/AutomationModule.h"

namespace automation {

class TQRT_AIImpl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Quillon.IQRT_AI")
public:
    // The module counts the clients that hold the object.
    explicit TQRT_AIImpl(AutomationModule& module, QObject* parent = nullptr) : QObject(parent), module_(module) {}

    AutomationModule& module() { return module_; }

private:
    AutomationModule& module_;
};

// Registers the object and takes the name on the session bus. False, with a
// trace line, when there is no session bus or the name is taken; the program
// then runs on without automation.
bool registerOnSessionBus(TQRT_AIImpl& object);

// Gives the name and the object up again.
void unregisterFromSessionBus();

}  // namespace automation
