// Registering the automation server means writing the session bus's
// activation file for the name Quillon.QRT_AI, so that a client's call starts
// the program with " /Automation"; unregistering removes the file.
#pragma once

#include <QString>

namespace automation {

inline constexpr const char* kServiceName = "Quillon.QRT_AI";
inline constexpr const char* kObjectPath = "/QRT_AI";

// dataHome is $XDG_DATA_HOME or its default; the file is
// <dataHome>/dbus-1/services/Quillon.QRT_AI.service.
QString serviceFilePath(const QString& dataHome);

// The file's text: the name and an Exec line with the program's absolute
// path quoted (so that blanks and quotes in it survive) and " /Automation".
QString serviceFileText(const QString& programPath);

// Writes (registerServer) or removes the activation file; 0 on success, a
// non-zero status otherwise. A missing file counts as removed.
int UpdateRegistry(bool registerServer, const QString& programPath, const QString& dataHome);

// The same for this user's data folder.
int UpdateRegistry(bool registerServer, const QString& programPath);

}  // namespace automation
