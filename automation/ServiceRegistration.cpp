#include "automation/ServiceRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace automation {
namespace {

// The bus reads Exec like a shell line: inside double quotes a backslash
// escapes the characters that would otherwise end or change the text.
QString quotedForExec(const QString& path) {
    QString quoted = QStringLiteral("\"");
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char('`')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

}  // namespace

QString serviceFilePath(const QString& dataHome) {
    return dataHome + QStringLiteral("/dbus-1/services/") + QLatin1String(kServiceName) + QStringLiteral(".service");
}

QString serviceFileText(const QString& programPath) {
    return QStringLiteral("[D-BUS Service]\nName=") + QLatin1String(kServiceName) + QStringLiteral("\nExec=") +
           quotedForExec(QFileInfo(programPath).absoluteFilePath()) + QStringLiteral(" /Automation\n");
}

int UpdateRegistry(bool registerServer, const QString& programPath, const QString& dataHome) {
    const QString path = serviceFilePath(dataHome);
    if (!registerServer) {
        if (!QFileInfo::exists(path)) return 0;
        return QFile::remove(path) ? 0 : 1;
    }
    // A line break would end the Exec line early and start the wrong program.
    if (programPath.contains(QLatin1Char('\n'))) return 1;
    if (!QDir().mkpath(QFileInfo(path).path())) return 1;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    const QByteArray text = serviceFileText(programPath).toUtf8();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return 1;
    }
    return file.commit() ? 0 : 1;
}

int UpdateRegistry(bool registerServer, const QString& programPath) {
    return UpdateRegistry(registerServer, programPath,
                          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

}  // namespace automation
