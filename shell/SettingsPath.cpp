/*
 * Chooses the paths the settings file is read from and written to, using the program path, a
 * configuration folder and a writability test that settingsLocationOfProgram fills from the real
 * file system.
 */
#include "shell/SettingsPath.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace shell {

SettingsLocation settingsLocation(const QString& programPath, const QString& configHome,
                                  const WritableTest& canWrite) {
    const QFileInfo program(programPath);
    // For "/opt/q/quillon.bin" this gives "/opt/q/quillon.ini"; completeBaseName drops only the
    // last suffix.
    const QString besideProgram = program.path() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
    if (canWrite(besideProgram)) return {besideProgram, besideProgram};
    const QString fallback = configHome + QStringLiteral("/quillon/Quillon.ini");
    // The file beside the program is read only until the fallback exists, so after the first save
    // at shutdown the fallback is read as well.
    if (!QFileInfo::exists(fallback) && QFileInfo::exists(besideProgram)) return {besideProgram, fallback};
    return {fallback, fallback};
}

bool fileCanBeWritten(const QString& filePath) {
    const QFileInfo file(filePath);
    if (file.exists()) return file.isFile() && file.isWritable();
    const QFileInfo folder(file.path());
    return folder.isDir() && folder.isWritable();
}

SettingsLocation settingsLocationOfProgram(const QString& programPath) {
    return settingsLocation(programPath, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                            fileCanBeWritten);
}

}  // namespace shell
