/*
 * Turns the command line into the four automation flags, read by name after a leading "/" or "-"
 * regardless of letter case.
 */
#include "automation/AutomationSwitches.h"

namespace automation {

AutomationSwitches parseSwitches(const QStringList& arguments) {
    AutomationSwitches switches;
    for (const QString& argument : arguments) {
        // Arguments without that lead are skipped; a repeated switch only sets its flag again, and
        // none clears a flag set earlier.
        if (!argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QLatin1Char('-'))) continue;
        const QString name = argument.mid(1);
        const auto is = [&](const char* text) { return name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
        if (is("REGSERVER")) switches.registerServer = true;
        if (is("UNREGSERVER")) switches.unregisterServer = true;
        if (is("AUTOMATION")) switches.automation = true;
        if (is("EMBEDDING")) switches.embedding = true;
    }
    return switches;
}

}  // namespace automation
