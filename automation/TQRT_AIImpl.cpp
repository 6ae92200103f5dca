#include "automation/TQRT_AIImpl.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

#include <exception>
#include <stdexcept>

#include "automation/ServiceRegistration.h"
#include "platform/Trace.h"
#include "storage/RecorderMoments.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxes.h"

namespace automation {
namespace {

constexpr int kPressed = 1;

class NothingFound : public std::runtime_error {
public:
    NothingFound() : std::runtime_error(kNotFoundText) {}
};

// The pickers take a date and a time the class library can build; the
// parse lets the hour 24 and a day beyond the month through to here.
QDate dateOf(const PlayTimeRecord& moment) {
    const QDate date(moment.year, moment.month, moment.day);
    if (!date.isValid()) throw ui::ClassLibraryError(kDateEncodeErrorText);
    return date;
}

QTime timeOf(const PlayTimeRecord& moment) {
    const QTime time(moment.hour, moment.minute, moment.second, 0);
    if (!time.isValid()) throw ui::ClassLibraryError(kTimeEncodeErrorText);
    return time;
}

}  // namespace

TQRT_AIImpl::TQRT_AIImpl(AutomationModule& module, AutomationViewer& viewer, QObject* parent)
    : QObject(parent), module_(module), viewer_(viewer) {
    clients_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&clients_, &QDBusServiceWatcher::serviceUnregistered, this, &TQRT_AIImpl::clientLeft);
}

// --- Clients ------------------------------------------------------------------------------

void TQRT_AIImpl::watchClients(const QDBusConnection& bus) {
    clients_.setConnection(bus);
    // The connection tells of its own end with this local signal.
    QDBusConnection(bus).connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                                 QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                                 SLOT(busDisconnected()));
}

void TQRT_AIImpl::busDisconnected() {
    platform::trace("the session bus has gone\n");
    module_.busLost();
}

void TQRT_AIImpl::attachClient(const QString& client) {
    const bool first = clientLocks_[client]++ == 0;
    module_.lock();
    if (!first) return;
    clients_.addWatchedService(client);
    // A client that left before it was watched would hold its lock for ever.
    const QDBusConnection bus = clients_.connection();
    if (bus.isConnected() && !bus.interface()->isServiceRegistered(client)) clientLeft(client);
}

void TQRT_AIImpl::detachClient(const QString& client) {
    const auto held = clientLocks_.find(client);
    if (held == clientLocks_.end()) return;
    if (--held->second == 0) {
        clientLocks_.erase(held);
        clients_.removeWatchedService(client);
    }
    module_.unlock();
}

void TQRT_AIImpl::clientLeft(const QString& client) {
    const auto held = clientLocks_.find(client);
    if (held == clientLocks_.end()) return;
    const int locks = held->second;
    clientLocks_.erase(held);
    clients_.removeWatchedService(client);
    for (int lock = 0; lock < locks; ++lock) module_.unlock();
}

// A copy that ends can no longer be held: its client would hold nothing.
void TQRT_AIImpl::Attach() {
    const AutomationModule::Call call(module_);
    member([&] {
        if (ending_) throw std::runtime_error(kProgramEndingText);
        if (calledFromDBus()) attachClient(message().service());
    });
}

void TQRT_AIImpl::Detach() {
    const AutomationModule::Call call(module_);
    if (calledFromDBus()) detachClient(message().service());
}

// --- Errors -------------------------------------------------------------------------------

void TQRT_AIImpl::member(const std::function<void()>& work) {
    errorInfo_.clear();
    try {
        work();
    } catch (const NothingFound& error) {
        ReportAutomationError(QString::fromUtf8(error.what()), kNotFoundErrorName);
    } catch (const std::exception& error) {
        ReportAutomationError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportAutomationError(QStringLiteral("Unknown error"));
    }
}

void TQRT_AIImpl::ReportAutomationError(const QString& message, const char* errorName) {
    errorInfo_ = message;
    if (calledFromDBus()) sendErrorReply(QLatin1String(errorName), message);
}

// What is on show stays as it is while the program ends (whatever changed
// would go with it), while the export dialog is open (it reads the main
// form's selection and offers its range) and while a message box waits: a
// box's wait runs the event loop, which delivers the calls of every client,
// and driving the viewer from there would pull the selection, the position
// or the search itself from under the code that opened the box.
void TQRT_AIImpl::refuseUnlessTheViewMayChange() const {
    if (ending_) throw std::runtime_error(kProgramEndingText);
    if (viewer_.exportInProgress()) throw std::runtime_error(kExportInProgressText);
    if (ui::messageBoxOpen()) throw std::runtime_error(kMessageBoxOpenText);
}

// --- Members ------------------------------------------------------------------------------

int TQRT_AIImpl::GetReStart() {
    const AutomationModule::Call call(module_);
    return 0;
}

void TQRT_AIImpl::SetReStart(int value) {
    const AutomationModule::Call call(module_);
    member([&] {
        if (value != 1) return;
        refuseUnlessTheViewMayChange();
        if (viewer_.playing()) viewer_.pressStop();
        viewer_.rescan();
    });
}

int TQRT_AIImpl::GetState() {
    const AutomationModule::Call call(module_);
    int state = -1;
    member([&] {
        const QString status = viewer_.statusText();
        if (status == QLatin1String("STOP")) state = 0;
        if (status == QLatin1String("PLAY")) state = 1;
        if (status == QLatin1String("PAUSE")) state = 2;
    });
    return state;
}

void TQRT_AIImpl::SetState(int) { const AutomationModule::Call call(module_); }

QString TQRT_AIImpl::GetPlayTime() {
    const AutomationModule::Call call(module_);
    QString text;
    member([&] { text = viewer_.pictureTimeText(); });
    return text;
}

// A text that names no moment in range is no error: nothing happens.
void TQRT_AIImpl::SetPlayTime(const QString& value) {
    const AutomationModule::Call call(module_);
    member([&] {
        PlayTimeRecord moment;
        if (!ParsePlayTime(value, moment)) return;
        refuseUnlessTheViewMayChange();
        searchFor(moment);
    });
}

void TQRT_AIImpl::searchFor(const PlayTimeRecord& moment) {
    if (viewer_.playing()) viewer_.pressStop();
    viewer_.setSearchDate(dateOf(moment));
    viewer_.setSearchTime(timeOf(moment));
    answerMiss(viewer_.searchByTime());
}

void TQRT_AIImpl::answerMiss(AutomationViewer::SearchOutcome outcome) {
    if (outcome == AutomationViewer::SearchOutcome::Found) return;
    // The caller hears of it at once; the operator's box opens from the
    // event loop once this call is answered, so that no client waits on a
    // click.
    if (outcome == AutomationViewer::SearchOutcome::NoMatch) {
        QTimer::singleShot(0, this, [this] { viewer_.tellNotFound(); });
    }
    throw NothingFound();
}

int TQRT_AIImpl::GetBtnPlay() {
    const AutomationModule::Call call(module_);
    return 0;
}

void TQRT_AIImpl::SetBtnPlay(int value) {
    const AutomationModule::Call call(module_);
    member([&] { pressPlayIf(value); });
}

void TQRT_AIImpl::pressPlayIf(int value) {
    if (value != kPressed || !viewer_.playEnabled()) return;
    refuseUnlessTheViewMayChange();
    viewer_.pressPlay();
}

int TQRT_AIImpl::GetBtnStop() {
    const AutomationModule::Call call(module_);
    return 0;
}

void TQRT_AIImpl::SetBtnStop(int value) {
    const AutomationModule::Call call(module_);
    member([&] {
        if (value != kPressed || !viewer_.stopEnabled()) return;
        refuseUnlessTheViewMayChange();
        viewer_.pressStop();
    });
}

QString TQRT_AIImpl::GetTvSystem() {
    const AutomationModule::Call call(module_);
    QString text;
    member([&] { text = viewer_.videoStandardText(); });
    return text;
}

void TQRT_AIImpl::SetTvSystem(const QString&) { const AutomationModule::Call call(module_); }

int TQRT_AIImpl::GetWindowSize() {
    const AutomationModule::Call call(module_);
    return viewer_.listPanelShrunk() ? 0 : 1;
}

// 0 shrinks the list panel while it shows, 1 restores it while it is
// shrunk; anything else leaves it.
void TQRT_AIImpl::SetWindowSize(int value) {
    const AutomationModule::Call call(module_);
    member([&] {
        const bool shrunk = viewer_.listPanelShrunk();
        if ((value != 0 || shrunk) && (value != 1 || !shrunk)) return;
        refuseUnlessTheViewMayChange();
        viewer_.toggleListPanel();
    });
}

int TQRT_AIImpl::GetStatus() {
    const AutomationModule::Call call(module_);
    return int(viewer_.statusCode());
}

int TQRT_AIImpl::GetPopMessageFlag() {
    const AutomationModule::Call call(module_);
    return viewer_.showNotFound() ? 1 : 0;
}

// Only 1 allows the message.
void TQRT_AIImpl::SetPopMessageFlag(int value) {
    const AutomationModule::Call call(module_);
    viewer_.setShowNotFound(value == 1);
}

void TQRT_AIImpl::PlayTimeFromDir(const QString& pathName, const QString& PlayTime) {
    const AutomationModule::Call call(module_);
    member([&] {
        PlayTimeRecord moment;
        if (!ParsePlayTime(PlayTime, moment)) return;
        refuseUnlessTheViewMayChange();
        // The folder is searched before the view shows it, so that a miss, or
        // a moment that is no date, leaves the screen as it was.
        answerMiss(viewer_.searchFolder(pathName, dateOf(moment), timeOf(moment)));
        viewer_.openFolder(pathName);
        viewer_.chooseFileMode();
        searchFor(moment);
        pressPlayIf(kPressed);
    });
}

// A new style hides the main form and shows it again, above every window of
// its layer: the export dialog and the message boxes included.
void TQRT_AIImpl::SetFormStyle(int styleFlag) {
    const AutomationModule::Call call(module_);
    member([&] {
        refuseUnlessTheViewMayChange();
        viewer_.setStayOnTop((styleFlag & 1) != 0);
    });
}

// --- The bus ------------------------------------------------------------------------------

bool registerOnSessionBus(TQRT_AIImpl& object) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        platform::trace("no session bus: automation is off\n");
        return false;
    }
    if (!bus.registerObject(QLatin1String(kObjectPath), &object, QDBusConnection::ExportAllSlots)) {
        platform::trace("automation object could not be registered\n");
        return false;
    }
    object.watchClients(bus);
    if (!bus.registerService(QLatin1String(kServiceName))) {
        platform::trace("automation name %s is taken: automation is off\n", kServiceName);
        bus.unregisterObject(QLatin1String(kObjectPath));
        return false;
    }
    return true;
}

bool nameTakenOnSessionBus() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(QLatin1String(kServiceName));
}

// The bus routes no call to a name once it has answered its release, and
// every call it routed here before reached this copy ahead of that answer:
// those calls wait in the event queue, ahead of anything the end posts after
// this.
void TQRT_AIImpl::programEnds() {
    if (ending_) return;
    ending_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) bus.unregisterService(QLatin1String(kServiceName));
}

// Once the object is off the bus no further call is queued for it; a call
// queued before and left in the queue would be answered by the bus's
// library with "no such object" when the object goes. The answers leave
// through the connection's own thread in the order they were given, so the
// bus's answer to a call of this copy's own means that they have all left.
void withdrawFromSessionBus(TQRT_AIImpl& object) {
    object.programEnds();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.unregisterObject(QLatin1String(kObjectPath));
    QCoreApplication::sendPostedEvents(&object, 0);
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
}

}  // namespace automation
