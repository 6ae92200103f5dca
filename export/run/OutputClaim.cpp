/*
 * Builds an export's output base from folder and prefix, and asks the host before existing output
 * is replaced.
 */
#include "export/run/OutputClaim.h"

#include "export/ExportReporter.h"
#include "export/run/ExportRun.h"

namespace exporting {

std::string outputBase(const std::string& folder, const std::string& prefix) {
    // An empty folder gives "/" followed by the prefix.
    if (!folder.empty() && folder.back() == '/') return folder + prefix;
    return folder + "/" + prefix;
}

bool askOverwrite(ExportRun& run, int messageText, bool disableSave) {
    if (disableSave) run.report().enableSave(false);
    const bool yes = run.host().askOverwrite(messageText);
    if (disableSave) run.report().enableSave(true);
    return yes;
}

}  // namespace exporting
