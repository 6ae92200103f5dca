// The automation start: the switches, the activation file of the session
// bus, and the lock count that decides whether the program may end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "automation/AutomationModule.h"
#include "automation/AutomationSwitches.h"
#include "automation/ServiceRegistration.h"
#include "tests/shell/TestCoreApplication.h"
#include "ui/MessageBoxScript.h"

using automation::AutomationSwitches;
using automation::parseSwitches;

// A switch is a slash or hyphen followed by the exact word in any letter case. Bare words, a
// double hyphen, a prefix such as "/reg" or a longer word such as "/regserverx" set nothing, and
// other arguments beside switches are ignored.
TEST(AutomationSwitches, AfterASlashOrAHyphenInAnyLetterCase) {
    struct Case {
        QStringList arguments;
        bool registerServer = false;
        bool unregisterServer = false;
        bool automationStart = false;
        bool embedding = false;
    };
    const Case cases[] = {
        {.arguments = {"/REGSERVER"}, .registerServer = true},
        {.arguments = {"-regserver"}, .registerServer = true},
        {.arguments = {"/RegServer"}, .registerServer = true},
        {.arguments = {"-UnRegServer"}, .unregisterServer = true},
        {.arguments = {"/Automation"}, .automationStart = true},
        {.arguments = {"-EMBEDDING"}, .embedding = true},
        {.arguments = {"regserver", "automation"}},
        {.arguments = {"--regserver", "/reg", "/regserverx"}},
        {.arguments = {"/disk.img", "/Embedding", "-Automation"}, .automationStart = true, .embedding = true},
        {.arguments = {}},
    };
    for (const Case& c : cases) {
        const AutomationSwitches s = parseSwitches(c.arguments);
        EXPECT_EQ(s.registerServer, c.registerServer) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(s.unregisterServer, c.unregisterServer) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(s.automation, c.automationStart) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(s.embedding, c.embedding) << c.arguments.join(' ').toStdString();
    }
    // With no switches the program counts as started by the user; an /embedding start does not.
    EXPECT_TRUE(parseSwitches({}).startedByUser());
    EXPECT_FALSE(parseSwitches({"/embedding"}).startedByUser());
}

TEST(ServiceRegistration, ExecQuotesTheProgramPath) {
    EXPECT_EQ(automation::serviceFileText("/opt/Quillon Viewer/quillon"),
              "[D-BUS Service]\nName=Quillon.QRT_AI\nExec=\"/opt/Quillon Viewer/quillon\" /Automation\n");
    // The path goes in double quotes, and each double quote, dollar sign or backslash inside it
    // gets a backslash: /opt/a"b$c\d becomes /opt/a\"b\$c\\d.
    EXPECT_EQ(automation::serviceFileText("/opt/a\"b$c\\d/quillon"),
              "[D-BUS Service]\nName=Quillon.QRT_AI\nExec=\"/opt/a\\\"b\\$c\\\\d/quillon\" /Automation\n");
}

TEST(ServiceRegistration, RegisterWritesAndUnregisterRemovesTheFile) {
    QTemporaryDir data;
    const QString file = data.filePath("dbus-1/services/Quillon.QRT_AI.service");
    // The file lives under the data folder in dbus-1/services and is named after the service.
    EXPECT_EQ(automation::serviceFilePath(data.path()), file);
    // Unregistering with no file to remove still succeeds.
    EXPECT_EQ(automation::UpdateRegistry(false, "/opt/q/quillon", data.path()), 0);  // nothing to remove
    EXPECT_EQ(automation::UpdateRegistry(true, "/opt/q/quillon", data.path()), 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The written file holds exactly serviceFileText's UTF-8 bytes.
    EXPECT_EQ(written.readAll(), automation::serviceFileText("/opt/q/quillon").toUtf8());
    EXPECT_EQ(automation::UpdateRegistry(false, "/opt/q/quillon", data.path()), 0);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ServiceRegistration, FailuresAreReported) {
    QTemporaryDir data;
    // A plain file named dbus-1 stops the services folder from being made, so registering fails.
    QFile blocker(data.filePath("dbus-1"));  // a file where the folder must go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(automation::UpdateRegistry(true, "/opt/q/quillon", data.path()), 0);
    // A program path with a line break is refused, here in a fresh temporary folder that lasts for
    // the call.
    EXPECT_NE(automation::UpdateRegistry(true, "/opt/q/new\nline", QTemporaryDir().path()), 0);
}

TEST(AutomationModule, OnlyAnAutomationStartEndsWithItsLastObject) {
    const TestCoreApplication application;
    struct Case {
        QStringList arguments;
        bool ends = false;
    };
    const Case cases[] = {
        {.arguments = {"/Automation"}, .ends = true},
        {.arguments = {"/Embedding"}},
        {.arguments = {}},
    };
    for (const Case& c : cases) {
        int ends = 0;
        automation::AutomationModule module(parseSwitches(c.arguments), [&ends] {
            ++ends;
            QCoreApplication::exit(0);
        });
        // lock and unlock answer the new count: 1, 2, then back down to 0.
        EXPECT_EQ(module.lock(), 1);
        EXPECT_EQ(module.lock(), 2);
        EXPECT_EQ(module.unlock(), 1);
        EXPECT_EQ(module.unlock(), 0);
        // The end comes through the event loop; a timer ends a loop it never reaches.
        QTimer guard;
        // The end runs from the loop. If it never comes, this guard exits with 1 after 300 ms, so
        // exec answering 0 means the end ran.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(300);
        EXPECT_EQ(QCoreApplication::exec() == 0, c.ends) << c.arguments.join(' ').toStdString();
        // The end callback ran once for /Automation and not at all for the other starts.
        EXPECT_EQ(ends, c.ends ? 1 : 0);
    }
}

namespace {

// Runs the loop until the program ends, 0 then; 1 when it has not ended
// after all our patience.
int loopUntilTheEnd() {
    // Sixty seconds of patience, after which the loop exits with 1.
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    patience.start(60000);
    return QCoreApplication::exec();
}

// The module of an automation start whose end is counted and leaves the loop.
automation::AutomationModule countingEnds(int& ends, std::chrono::milliseconds grace) {
    // The grace passes through to the module; ends counts the callbacks, and each one leaves the
    // loop with 0.
    return automation::AutomationModule(
        parseSwitches({"/Automation"}),
        [&ends] {
            ++ends;
            QCoreApplication::exit(0);
        },
        grace);
}

}  // namespace

// A copy the bus started for a client that never takes the object, or whose
// client let go, or whose bus went away, has no one left to serve.
TEST(AutomationModule, AnAutomationStartEndsOnceNoClientHoldsItOrItsBusIsGone) {
    const TestCoreApplication application;
    using automation::AutomationModule;
    struct Case {
        const char* name;
        std::function<void(AutomationModule&)> steps;
    };
    // Each case leaves no lock held or loses its bus, and must end exactly once within the loop.
    const Case cases[] = {
        {.name = "started, and no call comes", .steps = [](AutomationModule& m) { m.serveClients(); }},
        {.name = "a call without taking the object",
         .steps = [](AutomationModule& m) { const AutomationModule::Call call(m); }},
        {.name = "the object taken and released in a call",
         .steps =
             [](AutomationModule& m) {
                 m.lock();
                 const AutomationModule::Call call(m);
                 // The lock is released while a Call is live, so the end has to wait for that Call
                 // to finish.
                 m.unlock();
             }},
        {.name = "the bus gone while a client holds it",
         .steps =
             [](AutomationModule& m) {
                 m.lock();
                 // busLost ends the copy even though a lock is still held.
                 m.busLost();
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ends = 0;
        // A 1 ms grace keeps each wait short.
        AutomationModule module = countingEnds(ends, std::chrono::milliseconds(1));
        c.steps(module);
        EXPECT_EQ(loopUntilTheEnd(), 0);
        EXPECT_EQ(ends, 1);
    }
}

// A call from a client that holds nothing (a stray Detach among them) does
// not end a copy that another client holds, and nothing ends while a call
// still runs, however long its grace has passed.
TEST(AutomationModule, NoEndWhileAClientHoldsItOrACallRuns) {
    const TestCoreApplication application;
    using automation::AutomationModule;
    int ends = 0;
    // Zero grace, so only the held lock and the running Call keep the module alive.
    AutomationModule module = countingEnds(ends, std::chrono::milliseconds(0));
    module.serveClients();
    module.lock();
    { const AutomationModule::Call stray(module); }
    // The stray Call ended with the lock still held, and no end came.
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
    {
        const AutomationModule::Call running(module);
        // The count reaches 0 inside the running Call, yet processing events ends nothing.
        module.unlock();
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, 0);
    }
    // Once the Call's scope has closed, the loop reaches the end.
    EXPECT_EQ(loopUntilTheEnd(), 0);
    EXPECT_EQ(ends, 1);
}

TEST(AutomationModule, CloseCheckAsksOnlyWhileObjectsLive) {
    ui::MessageBoxScript boxes;
    automation::AutomationModule module(parseSwitches({}), [] {});
    // With no locks, closing is allowed without a box.
    EXPECT_TRUE(module.closeCheck());
    EXPECT_TRUE(boxes.shown().empty());

    module.lock();
    // With a lock held the box asks, and its default No refuses the close.
    EXPECT_FALSE(module.closeCheck());  // the default answer is No
    boxes.queueReply(ui::Yes);
    // A queued Yes allows the close; two boxes have been shown in all.
    EXPECT_TRUE(module.closeCheck());
    const std::vector<ui::MessageRequest> shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    const ui::MessageRequest& box = shown.front();
    EXPECT_EQ(box.title, "COM Server Warning");
    EXPECT_TRUE(box.text.startsWith("There are still active COM objects in this application.  One or more"));
    EXPECT_TRUE(box.text.endsWith("fail.\r\n\r\nAre you sure you want to close this application?"));
    EXPECT_EQ(box.icon, ui::MessageIcon::Warning);
    EXPECT_EQ(box.buttons, ui::Yes | ui::No);
    EXPECT_EQ(box.defaultButton, ui::No);
}
