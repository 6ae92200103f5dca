// Where the settings file lives: beside the program (its path with ".ini"),
// or, when the program's folder cannot be written, in the user's
// configuration folder, so that the settings written at shutdown are never
// silently lost.
#pragma once

#include <QString>

#include <functional>

namespace shell {

struct SettingsLocation {
    QString readPath;   // the file read at start-up
    QString writePath;  // the file written back at shutdown
};

// Whether a file at the path can be written (created when missing).
using WritableTest = std::function<bool(const QString& filePath)>;

// configHome is $XDG_CONFIG_HOME or its default. When the fallback is used
// and does not exist yet, the file beside the program (if any) is read, so an
// installed default still applies on the first start.
SettingsLocation settingsLocation(const QString& programPath, const QString& configHome,
                                  const WritableTest& canWrite);

// The location for this process: its own path and the real file system.
SettingsLocation settingsLocationOfProgram(const QString& programPath);

// Whether the file can be written: it exists and is writable, or it is
// missing and its folder is writable.
bool fileCanBeWritten(const QString& filePath);

}  // namespace shell
