// The program entry: the automation start step (switches read before any
// window, registration, this copy's turn on the bus), the application title,
// the four forms in order, the automation object on the session bus, the
// message loop, and the shutdown that gives the bus up before anything closes
// and writes the settings back. NoxTool, the disk access object, exists
// before this runs and after it ends.
#include <QCoreApplication>

#include <cstdio>

#include "automation/AutomationModule.h"
#include "automation/AutomationSwitches.h"
#include "automation/ServiceRegistration.h"
#include "automation/ServingTurn.h"
#include "automation/TQRT_AIImpl.h"
#include "platform/Trace.h"
#include "shell/MarletAutomationViewer.h"
#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/common/HandlerGuard.h"

namespace {

QStringList argumentsAfterProgram(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// "REGSERVER" and "UNREGSERVER" do their work and end the program: 0 when it
// succeeded, otherwise a message on standard error and a non-zero code.
int runRegistrationSwitch(int argc, char** argv, bool registerServer) {
    QCoreApplication application(argc, argv);
    const int status = automation::UpdateRegistry(registerServer, QCoreApplication::applicationFilePath());
    if (status != 0) {
        std::fprintf(stderr, "Quillon: the automation server could not be %s.\n",
                     registerServer ? "registered" : "unregistered");
        return 1;
    }
    return 0;
}

}  // namespace

int WinMain(int argc, char** argv) {
    const automation::AutomationSwitches switches = automation::parseSwitches(argumentsAfterProgram(argc, argv));
    if (switches.registerServer) return runRegistrationSwitch(argc, argv, true);
    if (switches.unregisterServer) return runRegistrationSwitch(argc, argv, false);

    shell::QuillonApplication application(argc, argv);
    // A request to end from outside closes the main form as the quit button
    // does, but without asking.
    application.endOnTerminationSignals([] {
        if (Marlet) Marlet->FormClose(nullptr);
    });
    // The copy that served the bus before this one may still be closing
    // after it gave the name up: this one opens no window or drive before
    // that copy has ended.
    const platform::ExclusiveLock servingTurn = automation::waitForServingTurn();
    // The bus starts a copy for a client's call whenever the name has no
    // owner, also while a copy started by the user is still coming up; the
    // copy that finds the name taken has no one to serve and ends before it
    // opens a window or a drive.
    if (switches.automation && automation::nameTakenOnSessionBus()) {
        platform::trace("automation name taken: this copy ends\n");
        return 0;
    }
    // A box that waits for the operator is closed as at a termination signal.
    automation::AutomationModule module(
        switches, [&application] { application.endWithoutAsking(); },
        automation::AutomationModule::idleGraceFromEnvironment());
    application.addTerminationCheck([&module] { return module.closeCheck(); });

    // An error that escapes the forms' construction is shown as the class
    // library shows it; the program then ends.
    try {
        shell::StartForms forms = shell::createStartForms();
        forms.marlet->show();

        shell::MarletAutomationViewer viewer(*forms.marlet);
        automation::TQRT_AIImpl automationObject(module, viewer);
        const bool onBus = automation::registerOnSessionBus(automationObject);
        if (!onBus && switches.automation) return 0;
        if (onBus) application.addEndStep([&automationObject] { automationObject.programEnds(); });
        // Written only once the name is owned, so that a call the file sends
        // to the bus finds this copy instead of starting another.
        if (switches.startedByUser() &&
            automation::UpdateRegistry(true, QCoreApplication::applicationFilePath()) != 0) {
            platform::trace("automation server not registered\n");
        }
        module.serveClients();
        application.run();
        if (onBus) automation::withdrawFromSessionBus(automationObject);
    } catch (const std::exception& error) {
        shell::reportEscapedError(error.what());
    }
    return 0;
}

int main(int argc, char** argv) { return WinMain(argc, argv); }
