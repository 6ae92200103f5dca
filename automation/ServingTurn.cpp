#include "automation/ServingTurn.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>

#include "automation/ServiceRegistration.h"
#include "platform/Trace.h"

namespace automation {
namespace {

// The bus's own identity, the same for every connection to it: hex digits,
// empty when it cannot be asked or answers anything else.
QString busIdentity(const QDBusConnection& bus) {
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const QString identity = reply.arguments().first().toString();
    const bool hex = std::all_of(identity.begin(), identity.end(),
                                 [](QChar c) { return std::isxdigit(static_cast<unsigned char>(c.toLatin1())) != 0; });
    return hex ? identity : QString();
}

// A file per bus in this user's runtime folder; no other user knows the
// bus's identity, so the temporary folder serves where there is none.
QString turnFilePath(const QString& identity) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/quillon-bus-") + identity + QStringLiteral(".lock");
}

}  // namespace

platform::ExclusiveLock waitForServingTurn(std::chrono::milliseconds patience) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QString identity = bus.isConnected() ? busIdentity(bus) : QString();
    if (identity.isEmpty()) return platform::ExclusiveLock({}, {});
    const bool nameFree = !bus.interface()->isServiceRegistered(QLatin1String(kServiceName));
    platform::ExclusiveLock turn(QFile::encodeName(turnFilePath(identity)).toStdString(),
                                 nameFree ? patience : std::chrono::milliseconds(0));
    if (nameFree && !turn.held()) platform::trace("the copy before this one has not ended: this copy serves anyway\n");
    return turn;
}

}  // namespace automation
