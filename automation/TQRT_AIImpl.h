// The automation object on the session bus: the name Quillon.QRT_AI with the
// object /QRT_AI and the interface Quillon.IQRT_AI, registered before the
// message loop and given up as the program ends. Every member is a method, so
// that a setter can answer with an error: a member that fails replies with
// the error Quillon.Error.Exception carrying the message, a time search that
// finds nothing with Quillon.Error.NotFound. No member waits on the operator,
// and none changes what is on show while the view must stay as it is: while
// one of the program's message boxes waits for its answer (the member would
// run nested inside the box's wait), while the export dialog is open (it
// reads the main form's selection) and once the program ends. Clients take
// the object with Attach and release it with Detach; a client that leaves
// the bus without Detach releases it by leaving. Every call, and the loss of
// the bus, is told to the module, which ends an automation start that no one
// holds any more.
#pragma once

#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

#include "automation/AutomationModule.h"
#include "automation/AutomationViewer.h"
#include "automation/ParsePlayTime.h"

namespace automation {

inline constexpr const char* kExceptionErrorName = "Quillon.Error.Exception";
inline constexpr const char* kExportInProgressText = "Export in progress";
inline constexpr const char* kMessageBoxOpenText = "A message box is open";
inline constexpr const char* kProgramEndingText = "The program is ending";
// The search found nothing: the error Quillon.Error.NotFound with the
// program's own text for it.
inline constexpr const char* kNotFoundErrorName = "Quillon.Error.NotFound";
inline constexpr const char* kNotFoundText = "No match found !";

class TQRT_AIImpl : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Quillon.IQRT_AI")
public:
    // The module counts the clients that hold the object; the viewer is what
    // the members read and drive.
    TQRT_AIImpl(AutomationModule& module, AutomationViewer& viewer, QObject* parent = nullptr);

    AutomationModule& module() { return module_; }

    // The message of the error that the last member driving the viewer
    // reported, empty when it succeeded: what a caller in this process
    // learns of a failure.
    const QString& errorInfo() const { return errorInfo_; }

    // The clients on the bus that hold the object, by their bus names, and
    // the bus itself.
    void watchClients(const QDBusConnection& bus);
    void attachClient(const QString& client);
    void detachClient(const QString& client);
    void clientLeft(const QString& client);

    // The program ends: the name is given up at once, so that the bus starts
    // another copy for the next call while this one closes. The calls the
    // bus brought here before are still answered, but the object can no
    // longer be taken and nothing changes what is on show.
    void programEnds();

public slots:
    void Attach();
    void Detach();

    int GetReStart();
    void SetReStart(int value);
    int GetState();
    void SetState(int value);
    QString GetPlayTime();
    void SetPlayTime(const QString& value);
    int GetBtnPlay();
    void SetBtnPlay(int value);
    int GetBtnStop();
    void SetBtnStop(int value);
    QString GetTvSystem();
    void SetTvSystem(const QString& value);
    int GetWindowSize();
    void SetWindowSize(int value);
    int GetStatus();
    int GetPopMessageFlag();
    void SetPopMessageFlag(int value);
    void PlayTimeFromDir(const QString& pathName, const QString& PlayTime);
    void SetFormStyle(int styleFlag);

private slots:
    void busDisconnected();

private:
    // Runs a member's work; an error that escapes it is reported to the caller.
    void member(const std::function<void()>& work);
    void ReportAutomationError(const QString& message, const char* errorName = kExceptionErrorName);
    void refuseUnlessTheViewMayChange() const;
    // Stop when playing, the pickers set to the moment, and the time search.
    void searchFor(const PlayTimeRecord& moment);
    // A search that found nothing fails the call; the operator hears of a
    // miss afterwards.
    void answerMiss(AutomationViewer::SearchOutcome outcome);
    void pressPlayIf(int value);

    AutomationModule& module_;
    AutomationViewer& viewer_;
    QString errorInfo_;
    std::map<QString, int> clientLocks_;
    QDBusServiceWatcher clients_;
    bool ending_ = false;
};

// Registers the object, watches its clients and takes the name on the
// session bus, never any other bus. False, with a trace line, when there is
// no session bus or the name is taken; the program then runs on without
// automation.
bool registerOnSessionBus(TQRT_AIImpl& object);

// After the message loop: the name given up if the end has not done so,
// the object taken off the bus, and the calls that reached it meanwhile
// answered, so that no client is left with an error of the bus.
void withdrawFromSessionBus(TQRT_AIImpl& object);

// Whether another program owns the name on the session bus already.
bool nameTakenOnSessionBus();

}  // namespace automation
