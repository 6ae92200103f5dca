// The settings file's keys, their defaults and their order, as one table
// that both the start-up read and the shutdown write walk.
#pragma once

#include <QString>

#include "shell/IniFile.h"
#include "shell/MarletSettings.h"

namespace shell {

// Fills every setting from the file, in table order; a missing key or a
// malformed number takes its default. StartDir must be set first: the folder
// defaults derive from it.
void readSettings(const IniFile& file, MarletSettings& settings);

// Writes the two keys of "Application_Path" (the program's full path under
// the application title, and StartDir), then every setting in table order.
void writeSettings(const MarletSettings& settings, const QString& programPath, IniFile& file);

}  // namespace shell
