// The switches of the automation start: "REGSERVER", "UNREGSERVER",
// "AUTOMATION" and "EMBEDDING", each after "/" or "-", in any letter case.
// They are read before any window exists, so that registering works without
// a display.
#pragma once

#include <QStringList>

namespace automation {

struct AutomationSwitches {
    bool registerServer = false;
    bool unregisterServer = false;
    bool automation = false;
    bool embedding = false;

    // A start by the user (neither "AUTOMATION" nor "EMBEDDING") registers
    // the server and goes on.
    bool startedByUser() const { return !automation && !embedding; }
};

// arguments: the command line without the program itself.
AutomationSwitches parseSwitches(const QStringList& arguments);

}  // namespace automation
