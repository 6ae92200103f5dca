// The automation object against a fake viewer, without a bus: what each
// member reads and presses, in which order, what it refuses, the errors it
// reports, and the locks its clients hold.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include "automation/AutomationModule.h"
#include "automation/AutomationViewer.h"
#include "automation/TQRT_AIImpl.h"
#include "tests/shell/TestCoreApplication.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace {

using automation::parseSwitches;

// Records what the object does to the viewer, in order.
class FakeViewer final : public automation::AutomationViewer {
public:
    // The text GetState maps to a number; it is "STOP" by default, so an untouched object's
    // GetState answers 0.
    QString status = "STOP";
    // Whether playback runs: pressPlay flips it and pressStop clears it. Tests set it true so Stop
    // has work to do, then read it afterwards to see whether playback was left alone.
    bool timer = false;
    // The enabled state SetBtnPlay consults; a disabled button is not pressed.
    bool playOn = true;
    bool stopOn = true;
    // The list panel's state: false makes GetWindowSize answer 1, true makes it answer 0.
    bool shrunk = false;
    // Backs GetPopMessageFlag, which answers 1 while this is true, as it is by default.
    bool notFound = true;
    // While true, each member that would change the view is refused with "Export in progress".
    bool exporting = false;
    // Set by setStayOnTop and not logged in calls, so checks that look for any change read it
    // beside calls.
    bool onTop = false;
    // When false, searchFolder and openFolder throw a ClassLibraryError whose text becomes the
    // object's errorInfo, e.g. "No disk !/gone." for "/gone".
    bool folderReadable = true;
    // Returned by both searchByTime and searchFolder, so one setting drives a case through either
    // member.
    SearchOutcome outcome = SearchOutcome::Found;
    // Every press and setting in the order made; tests compare whole sequences, so order counts as
    // much as content.
    QStringList calls;
    // searchFolder logs here and not in calls, so a folder search that finds nothing leaves calls
    // empty while this still shows the search ran.
    QStringList foldersSearched;  // read, not shown

    QString statusText() const override { return status; }
    // A fixed label with two spaces between date and time, which GetPlayTime passes on unchanged.
    QString pictureTimeText() const override { return "07/03/2006  14:00:02"; }
    QString videoStandardText() const override { return "PAL"; }
    bool playing() const override { return timer; }
    bool playEnabled() const override { return playOn; }
    bool stopEnabled() const override { return stopOn; }
    // A toggle, so a second press while playing stops the timer again.
    void pressPlay() override {
        calls << "play";
        timer = !timer;
    }
    void pressStop() override {
        calls << "stop";
        timer = false;
    }
    void rescan() override { calls << "rescan"; }
    // The date is logged in ISO form, so the month-first text "12/31/2005" is logged as "date
    // 2005-12-31".
    void setSearchDate(const QDate& date) override { calls << "date " + date.toString(Qt::ISODate); }
    void setSearchTime(const QTime& time) override { calls << "time " + time.toString(Qt::ISODate); }
    // Logs "search" before answering, so a search shows in calls whatever its outcome.
    SearchOutcome searchByTime() override {
        calls << "search";
        return outcome;
    }
    // Logged as "told"; the object reaches it from the event loop, after the member has returned.
    void tellNotFound() override { calls << "told"; }
    bool showNotFound() const override { return notFound; }
    void setShowNotFound(bool on) override { notFound = on; }
    bool listPanelShrunk() const override { return shrunk; }
    void toggleListPanel() override {
        calls << "panel";
        shrunk = !shrunk;
    }
    // The throw comes before anything is recorded, so an unreadable folder leaves foldersSearched
    // unchanged.
    SearchOutcome searchFolder(const QString& folder, const QDate&, const QTime&) override {
        if (!folderReadable) throw ui::ClassLibraryError("No disk !" + folder.toStdString() + ".");
        foldersSearched << folder;
        return outcome;
    }
    void openFolder(const QString& folder) override {
        if (!folderReadable) throw ui::ClassLibraryError("No disk !" + folder.toStdString() + ".");
        calls << "folder " + folder;
    }
    void chooseFileMode() override { calls << "file mode"; }
    void setStayOnTop(bool on) override { onTop = on; }
    // A fixed status word of 1, which GetStatus passes on.
    uint32_t statusCode() const override { return 1; }
    bool exportInProgress() const override { return exporting; }
};

// The module and the viewer are declared before the object built on both, and members are
// constructed in declaration order, so both references are live when the object is made. The
// "/Embedding" switch makes this no automation start, and the end callback does nothing.
struct Automation {
    automation::AutomationModule module{parseSwitches({"/Embedding"}), [] {}};
    FakeViewer viewer;
    automation::TQRT_AIImpl object{module, viewer};
};

TEST(AutomationObject, SetPlayTimeStopsBeforeItSetsThePickersAndSearches) {
    // error holds the expected errorInfo; an empty one means the call succeeded.
    struct Case {
        const char* name;
        QString text;
        bool playing = false;
        bool exporting = false;
        QStringList calls;
        QString error = {};
    };
    // Traced: a playing viewer gets "stop" first, then the date, the time and the search.
    // "24:00:00" fails after the date is set, "2/30/2005" fails before it, and a refused text or
    // an open export leaves calls empty.
    const Case cases[] = {
        {.name = "stopped", .text = "12/31/2005 08:30:15", .calls = {"date 2005-12-31", "time 08:30:15", "search"}},
        {.name = "playing",
         .text = "12/31/2005 08:30:15",
         .playing = true,
         .calls = {"stop", "date 2005-12-31", "time 08:30:15", "search"}},
        {.name = "a refused text does nothing and succeeds", .text = "1/1/2000 10:00:00", .playing = true, .calls = {}},
        {.name = "the hour 24 fails after Stop and the date",
         .text = "12/31/2005 24:00:00",
         .playing = true,
         .calls = {"stop", "date 2005-12-31"},
         .error = "Invalid argument to time encode"},
        {.name = "a day beyond its month fails after Stop",
         .text = "2/30/2005 10:00:00",
         .playing = true,
         .calls = {"stop"},
         .error = "Invalid argument to date encode"},
        {.name = "refused while the export dialog is open",
         .text = "12/31/2005 08:30:15",
         .playing = true,
         .exporting = true,
         .calls = {},
         .error = "Export in progress"},
    };
    // Each case builds its own Automation, so calls and errorInfo start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Automation a;
        a.viewer.timer = c.playing;
        a.viewer.exporting = c.exporting;
        a.object.SetPlayTime(c.text);
        EXPECT_EQ(a.viewer.calls, c.calls);
        EXPECT_EQ(a.object.errorInfo(), c.error);
    }
}

// The success path, logged in order: open the folder, choose file mode, stop the running playback,
// set the date and time, search, and press Play.
TEST(AutomationObject, PlayTimeFromDirOpensTheFolderInFileModeSearchesAndPlays) {
    Automation a;
    a.viewer.timer = true;
    a.object.PlayTimeFromDir("/media/clips", "03/07/2006 14:00:02");
    EXPECT_EQ(a.viewer.calls, (QStringList{"folder /media/clips", "file mode", "stop", "date 2006-03-07",
                                           "time 14:00:02", "search", "play"}));
    EXPECT_TRUE(a.object.errorInfo().isEmpty());

    // With the year 2000 text nothing is opened or pressed; errorInfo is not read here.
    a.viewer.calls.clear();
    a.object.PlayTimeFromDir("/media/clips", "03/07/2000 14:00:02");
    EXPECT_TRUE(a.viewer.calls.isEmpty());

    // The unreadable folder throws from the search, before the folder is opened, so calls stay
    // empty and the exception's text is the error.
    a.viewer.folderReadable = false;
    a.object.PlayTimeFromDir("/gone", "03/07/2006 14:00:02");
    EXPECT_TRUE(a.viewer.calls.isEmpty());
    EXPECT_EQ(a.object.errorInfo(), "No disk !/gone.");

    // An open export is refused before the folder is touched, even though the folder is readable
    // again.
    a.viewer.exporting = true;
    a.viewer.folderReadable = true;
    a.object.PlayTimeFromDir("/media/clips", "03/07/2006 14:00:02");
    EXPECT_TRUE(a.viewer.calls.isEmpty());
    EXPECT_EQ(a.object.errorInfo(), "Export in progress");
}

// The folder is searched before the view shows it: a miss, a folder without
// recording files and a moment that is no date leave the folder, the mode,
// the picture and playback as they were.
TEST(AutomationObject, APlayTimeFromDirThatFindsNothingChangesNothingOnScreen) {
    // The deferred tell needs an application object for processEvents to deliver it.
    const TestCoreApplication application;
    using Outcome = automation::AutomationViewer::SearchOutcome;
    // searched: whether searchFolder saw the folder. told: whether tellNotFound ran once events
    // were processed.
    struct Case {
        const char* name;
        QString moment;
        Outcome outcome;
        QString error;
        bool searched;
        bool told;
    };
    // A miss and a folder without recording files share the error "No match found !", but only the
    // miss tells the operator; a bad day or hour fails before any search.
    const Case cases[] = {
        {.name = "no match",
         .moment = "03/08/2006 17:00:04",
         .outcome = Outcome::NoMatch,
         .error = "No match found !",
         .searched = true,
         .told = true},
        {.name = "no recording files",
         .moment = "03/08/2006 17:00:04",
         .outcome = Outcome::NotSearched,
         .error = "No match found !",
         .searched = true,
         .told = false},
        {.name = "a day beyond its month",
         .moment = "2/30/2006 10:00:00",
         .outcome = Outcome::Found,
         .error = "Invalid argument to date encode",
         .searched = false,
         .told = false},
        {.name = "the hour 24",
         .moment = "03/08/2006 24:00:00",
         .outcome = Outcome::Found,
         .error = "Invalid argument to time encode",
         .searched = false,
         .told = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Automation a;
        // Playing at the start, so a Stop pressed anywhere would leave the timer false at the end.
        a.viewer.timer = true;
        a.viewer.outcome = c.outcome;
        a.object.PlayTimeFromDir("/media/clips", c.moment);
        EXPECT_EQ(a.object.errorInfo(), c.error);
        EXPECT_EQ(a.viewer.foldersSearched, c.searched ? QStringList{"/media/clips"} : QStringList{});
        // Runs the queued tell, if any, only after errorInfo and the search were checked.
        QCoreApplication::processEvents();
        // calls holds at most "told": no folder opened, no file mode, no Stop, no date or time.
        EXPECT_EQ(a.viewer.calls, c.told ? QStringList{"told"} : QStringList{});
        EXPECT_TRUE(a.viewer.timer);
    }
}

// A miss is the caller's error at once; the operator hears of it from the
// event loop afterwards, and only of a search that had rows to look at.
TEST(AutomationObject, ASearchThatFindsNothingFailsAndTellsTheOperatorAfterwards) {
    const TestCoreApplication application;
    struct Case {
        const char* name;
        automation::AutomationViewer::SearchOutcome outcome;
        QString error;
        bool told;
    };
    using Outcome = automation::AutomationViewer::SearchOutcome;
    // NotSearched stands for a search without rows: it fails like a miss but tells nobody.
    const Case cases[] = {
        {.name = "found", .outcome = Outcome::Found, .error = "", .told = false},
        {.name = "no match", .outcome = Outcome::NoMatch, .error = "No match found !", .told = true},
        {.name = "no rows", .outcome = Outcome::NotSearched, .error = "No match found !", .told = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Automation a;
        a.viewer.outcome = c.outcome;
        a.object.SetPlayTime("12/31/2005 08:30:15");
        EXPECT_EQ(a.object.errorInfo(), c.error);
        // The tell is queued, not made, during SetPlayTime.
        EXPECT_FALSE(a.viewer.calls.contains("told"));
        QCoreApplication::processEvents();
        EXPECT_EQ(a.viewer.calls.contains("told"), c.told);

        // The same outcome through PlayTimeFromDir, whose final Play is pressed only when the
        // search found the moment.
        a.viewer.calls.clear();
        a.object.PlayTimeFromDir("/media/clips", "03/07/2006 14:00:02");
        EXPECT_EQ(a.object.errorInfo(), c.error);
        EXPECT_EQ(a.viewer.calls.contains("play"), c.error.isEmpty());  // no Play after a miss
        // Delivers the tell this second call queued while this case's objects still exist.
        QCoreApplication::processEvents();
    }
}

// Runs the work from inside a message box's wait, as the event loop of the
// box delivers a client's call.
void insideABox(const std::function<void()>& work) {
    // A box handler that runs the work while the box asks for an answer, then picks the box's
    // default button, so the box closes at once.
    struct Inside final : ui::MessageBoxHandler {
        // A reference: the function it names is insideABox's parameter, which outlives the
        // handler.
        const std::function<void()>& work;
        explicit Inside(const std::function<void()>& w) : work(w) {}
        ui::MessageButton answer(const ui::MessageRequest& request) override {
            work();
            return request.defaultButton;
        }
    } inside(work);
    // The previous handler is kept so it can be restored once the box is gone.
    ui::MessageBoxHandler* previous = ui::setMessageBoxHandler(&inside);
    // The work runs inside this call, while the box is open.
    ui::showQuillonBox("No match found !");
    ui::setMessageBoxHandler(previous);
}

// While the view must stay as it is (the export dialog open, a message box
// waiting, the program ending), every member that would change what is on
// show is refused with the reason and touches nothing; those that change
// nothing on show answer as ever. Each member that is refused there does
// change the view when nothing holds it.
TEST(AutomationObject, NoMemberChangesWhatIsOnShowWhileTheViewMustStay) {
    const TestCoreApplication application;
    // call returns what a getter answers, or an empty string for a setter; changesTheView marks
    // members that must be refused while the view is held.
    struct Member {
        const char* name;
        std::function<QString(automation::TQRT_AIImpl&)> call;
        bool changesTheView;
        QString answer = {};  // what a member that changes nothing answers
    };
    using Object = automation::TQRT_AIImpl;
    // The answers follow the fake's defaults: "STOP" gives 0, an unshrunk panel gives 1,
    // statusCode gives 1 and notFound gives 1; GetReStart, GetBtnPlay and GetBtnStop answer 0.
    const Member members[] = {
        {"SetReStart(1)",
         [](Object& o) {
             // On the playing viewer this logs "stop" and "rescan".
             o.SetReStart(1);
             return QString();
         },
         true},
        {"SetPlayTime",
         [](Object& o) {
             o.SetPlayTime("12/31/2005 08:30:15");
             return QString();
         },
         true},
        {"PlayTimeFromDir",
         [](Object& o) {
             o.PlayTimeFromDir("/media/clips", "03/07/2006 14:00:02");
             return QString();
         },
         true},
        {"SetBtnPlay(1)",
         [](Object& o) {
             o.SetBtnPlay(1);
             return QString();
         },
         true},
        {"SetBtnStop(1)",
         [](Object& o) {
             o.SetBtnStop(1);
             return QString();
         },
         true},
        {"SetWindowSize(0)",
         [](Object& o) {
             // Shrinks the panel, which starts shown, and logs "panel".
             o.SetWindowSize(0);
             return QString();
         },
         true},
        {"SetFormStyle(1)",
         [](Object& o) {
             // Bit zero set: the change shows in onTop, not in calls.
             o.SetFormStyle(1);
             return QString();
         },
         true},
        {"GetState", [](Object& o) { return QString::number(o.GetState()); }, false, "0"},
        {"GetPlayTime", [](Object& o) { return o.GetPlayTime(); }, false, "07/03/2006  14:00:02"},
        {"GetTvSystem", [](Object& o) { return o.GetTvSystem(); }, false, "PAL"},
        {"GetWindowSize", [](Object& o) { return QString::number(o.GetWindowSize()); }, false, "1"},
        {"GetStatus", [](Object& o) { return QString::number(o.GetStatus()); }, false, "1"},
        {"GetPopMessageFlag", [](Object& o) { return QString::number(o.GetPopMessageFlag()); }, false, "1"},
        {"GetReStart", [](Object& o) { return QString::number(o.GetReStart()); }, false, "0"},
        {"GetBtnPlay", [](Object& o) { return QString::number(o.GetBtnPlay()); }, false, "0"},
        {"GetBtnStop", [](Object& o) { return QString::number(o.GetBtnStop()); }, false, "0"},
        {"SetPopMessageFlag(1)",
         [](Object& o) {
             // Turning the flag on while it is already on changes nothing on show.
             o.SetPopMessageFlag(1);
             return QString();
         },
         false},
        {"SetState",
         [](Object& o) {
             o.SetState(1);
             return QString();
         },
         false},
        {"SetTvSystem",
         [](Object& o) {
             o.SetTvSystem("NTSC");
             return QString();
         },
         false},
        {"Detach",
         [](Object& o) {
             // Detach without an earlier Attach gives no error and no change.
             o.Detach();
             return QString();
         },
         false},
    };
    // during sets up the hold and runs the call inside it; refusal is the errorInfo every
    // view-changing member must give there.
    struct Situation {
        const char* name;
        QString refusal;  // empty: nothing holds the view
        std::function<void(Automation&, const std::function<void()>&)> during;
    };
    const Situation situations[] = {
        {"nothing holds the view", {}, [](Automation&, const std::function<void()>& call) { call(); }},
        {"the export dialog is open", "Export in progress",
         [](Automation& a, const std::function<void()>& call) {
             // The export flag is set before the call, so the call meets an open export.
             a.viewer.exporting = true;
             call();
         }},
        {"a message box waits", "A message box is open",
         [](Automation&, const std::function<void()>& call) { insideABox(call); }},
        {"the program ends", "The program is ending",
         [](Automation& a, const std::function<void()>& call) {
             // programEnds comes before the call, so the call meets an ending program.
             a.object.programEnds();
             call();
         }},
    };
    // Four situations by twenty members, each pair on a fresh Automation.
    for (const Situation& situation : situations) {
        for (const Member& member : members) {
            SCOPED_TRACE(std::string(situation.name) + ", " + member.name);
            Automation a;
            a.viewer.timer = true;  // so that Stop and a search have work to do
            QString answer;
            situation.during(a, [&] { answer = member.call(a.object); });
            // A change is any logged call or the stay-on-top flag.
            const bool changed = !a.viewer.calls.isEmpty() || a.viewer.onTop;
            if (member.changesTheView && !situation.refusal.isEmpty()) {
                EXPECT_EQ(a.object.errorInfo(), situation.refusal);
                EXPECT_FALSE(changed);
                // Playback still runs: no Stop slipped through.
                EXPECT_TRUE(a.viewer.timer);
            } else {
                // With nothing holding the view, or for a member that changes nothing, there is no
                // error, a view-changing member does change the view, and getters answer as with
                // no hold.
                EXPECT_EQ(a.object.errorInfo(), QString());
                EXPECT_EQ(changed, member.changesTheView);
                EXPECT_EQ(answer, member.answer);
            }
        }
    }
    // Every box opened by insideABox was closed again.
    EXPECT_FALSE(ui::messageBoxOpen());
}

// A copy that ends cannot be taken any more; a client that had taken it
// before can still let it go.
TEST(AutomationObject, AnEndingCopyCannotBeTaken) {
    const TestCoreApplication application;
    Automation a;
    // :1.7 takes a lock before the end begins.
    a.object.attachClient(":1.7");
    a.object.programEnds();
    // Attach after programEnds is refused with the reason.
    a.object.Attach();
    EXPECT_EQ(a.object.errorInfo(), "The program is ending");
    // The earlier client's lock is still given back, so the count falls to 0.
    a.object.detachClient(":1.7");
    EXPECT_EQ(a.module.lockCount(), 0);
}

TEST(AutomationObject, ReStartStopsAndScansOnlyForOne) {
    Automation a;
    a.viewer.timer = true;
    // 0 leaves even a playing viewer alone.
    a.object.SetReStart(0);
    EXPECT_TRUE(a.viewer.calls.isEmpty());
    a.object.SetReStart(1);
    // The first 1 stops the playing viewer, then rescans.
    EXPECT_EQ(a.viewer.calls, (QStringList{"stop", "rescan"}));
    a.object.SetReStart(1);
    // The second 1 only rescans: playback already stopped, so no Stop is pressed.
    EXPECT_EQ(a.viewer.calls, (QStringList{"stop", "rescan", "rescan"}));
    a.viewer.exporting = true;
    a.object.SetReStart(1);
    // Refused while exporting: still three calls.
    EXPECT_EQ(a.viewer.calls.size(), 3);
    EXPECT_EQ(a.object.errorInfo(), "Export in progress");
    // GetReStart answers 0 after the rescans.
    EXPECT_EQ(a.object.GetReStart(), 0);
}

TEST(AutomationObject, ThePlayAndStopButtonsArePressedOnlyWhenEnabled) {
    struct Case {
        const char* name;
        int value;
        bool enabled;
        bool pressed;
    };
    // Only the value 1 on an enabled button presses it; 0 and 2 are ignored, and a disabled button
    // is not pressed.
    const Case cases[] = {
        {.name = "1, enabled", .value = 1, .enabled = true, .pressed = true},
        {.name = "1, disabled", .value = 1, .enabled = false, .pressed = false},
        {.name = "0, enabled", .value = 0, .enabled = true, .pressed = false},
        {.name = "2, enabled", .value = 2, .enabled = true, .pressed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Automation a;
        a.viewer.playOn = c.enabled;
        a.viewer.stopOn = c.enabled;
        a.object.SetBtnPlay(c.value);
        a.object.SetBtnStop(c.value);
        const QStringList pressed = c.pressed ? QStringList{"play", "stop"} : QStringList{};
        EXPECT_EQ(a.viewer.calls, pressed);
    }
    Automation a;
    a.object.SetBtnPlay(1);
    // Two presses flip the fake's timer on, then off.
    a.object.SetBtnPlay(1);
    EXPECT_FALSE(a.viewer.timer);  // the second press pauses
    // The button getters answer 0 after the presses.
    EXPECT_EQ(a.object.GetBtnPlay(), 0);
    EXPECT_EQ(a.object.GetBtnStop(), 0);
}

TEST(AutomationObject, StateFollowsTheStatusTextExactly) {
    struct Case {
        QString status;
        int state;
    };
    // Only the exact words STOP, PLAY and PAUSE map, to 0, 1 and 2; a speed suffix, lower case or
    // an empty text gives -1.
    const Case cases[] = {
        {.status = "STOP", .state = 0},      {.status = "PLAY", .state = 1},  {.status = "PAUSE", .state = 2},
        {.status = "PLAY  2x", .state = -1}, {.status = "play", .state = -1}, {.status = "", .state = -1},
    };
    for (const Case& c : cases) {
        Automation a;
        a.viewer.status = c.status;
        EXPECT_EQ(a.object.GetState(), c.state) << c.status.toStdString();
    }
}

TEST(AutomationObject, WindowSizeShrinksOrRestoresTheListPanel) {
    struct Case {
        const char* name;
        bool shrunk;
        int value;
        bool toggled;
    };
    // 0 asks for a shrunk panel and 1 for a shown one; the panel toggles only when it differs, and
    // other values are ignored.
    const Case cases[] = {
        {.name = "0 while shown shrinks", .shrunk = false, .value = 0, .toggled = true},
        {.name = "1 while shown does nothing", .shrunk = false, .value = 1, .toggled = false},
        {.name = "1 while shrunk restores", .shrunk = true, .value = 1, .toggled = true},
        {.name = "0 while shrunk does nothing", .shrunk = true, .value = 0, .toggled = false},
        {.name = "2 does nothing", .shrunk = false, .value = 2, .toggled = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Automation a;
        a.viewer.shrunk = c.shrunk;
        EXPECT_EQ(a.object.GetWindowSize(), c.shrunk ? 0 : 1);
        a.object.SetWindowSize(c.value);
        // The expected state is the start flipped when toggled, e.g. shrunk true and toggled true
        // gives false.
        EXPECT_EQ(a.viewer.shrunk, c.shrunk != c.toggled);
    }
}

TEST(AutomationObject, OnlyOneAllowsTheNotFoundMessage) {
    Automation a;
    EXPECT_EQ(a.object.GetPopMessageFlag(), 1);
    // Any value other than 1, here 2, turns the message off, and the flag then reads 0.
    a.object.SetPopMessageFlag(2);
    EXPECT_FALSE(a.viewer.notFound);
    EXPECT_EQ(a.object.GetPopMessageFlag(), 0);
    a.object.SetPopMessageFlag(1);
    EXPECT_TRUE(a.viewer.notFound);
}

TEST(AutomationObject, FormStyleFollowsBitZero) {
    Automation a;
    // 3 and 1 have bit zero set and turn stay-on-top on; 2 does not and turns it off.
    a.object.SetFormStyle(3);
    EXPECT_TRUE(a.viewer.onTop);
    a.object.SetFormStyle(2);
    EXPECT_FALSE(a.viewer.onTop);
    a.object.SetFormStyle(1);
    EXPECT_TRUE(a.viewer.onTop);
}

TEST(AutomationObject, TheLabelsAndStatusWordAreRead) {
    Automation a;
    EXPECT_EQ(a.object.GetPlayTime(), "07/03/2006  14:00:02");
    EXPECT_EQ(a.object.GetTvSystem(), "PAL");
    EXPECT_EQ(a.object.GetStatus(), 1);
    // SetState and SetTvSystem press nothing.
    a.object.SetState(1);
    a.object.SetTvSystem("NTSC");
    EXPECT_TRUE(a.viewer.calls.isEmpty());
}

// Each client's locks count in the module; a client that leaves gives up all of its own.
TEST(AutomationObject, ClientsHoldTheModuleUntilTheyDetachOrLeave) {
    Automation a;
    // Locks count per call: two from :1.7 and one from :1.9 make 3.
    a.object.attachClient(":1.7");
    a.object.attachClient(":1.7");
    a.object.attachClient(":1.9");
    EXPECT_EQ(a.module.lockCount(), 3);
    a.object.detachClient(":1.7");
    EXPECT_EQ(a.module.lockCount(), 2);
    // Detaching an unknown client releases nothing.
    a.object.detachClient(":1.8");  // never attached
    EXPECT_EQ(a.module.lockCount(), 2);
    // clientLeft drops all of :1.9's locks; a second leave finds none.
    a.object.clientLeft(":1.9");
    EXPECT_EQ(a.module.lockCount(), 1);
    a.object.clientLeft(":1.9");
    EXPECT_EQ(a.module.lockCount(), 1);
    a.object.detachClient(":1.7");
    // :1.7's second lock goes with its second detach.
    a.object.detachClient(":1.7");
    EXPECT_EQ(a.module.lockCount(), 0);
}

}  // namespace
