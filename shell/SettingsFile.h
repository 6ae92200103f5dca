// The settings file's keys, their defaults and their order, as one table
// that both the start-up read and the shutdown write walk. Each key feeds a
// member of the main form's state struct of the concern it belongs to.
#pragma once

#include <QString>

#include "shell/IniFile.h"
#include "shell/state/MarletExport.h"
#include "shell/state/MarletSource.h"
#include "shell/state/MarletTelemetry.h"
#include "shell/state/MarletView.h"
#include "shell/state/MarletWindow.h"

namespace shell {

// The state structs that keep a setting.
struct SettingsTargets {
    MarletSource& source;
    MarletView& view;
    MarletTelemetry& telemetry;
    MarletExport& exports;
    MarletWindow& window;
};

// Fills every setting from the file, in table order; a missing key or a
// malformed number takes its default. window.StartDir must be set first: the
// folder defaults derive from it.
void readSettings(const IniFile& file, const SettingsTargets& targets);

// Writes the two keys of "Application_Path" (the program's full path under
// the application title, and StartDir), then every setting in table order.
void writeSettings(const SettingsTargets& targets, const QString& programPath, IniFile& file);

}  // namespace shell
