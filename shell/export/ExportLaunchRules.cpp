/*
 * Checks a chosen camera against a recording's channel mask, and derives Export All's file and
 * folder names.
 */
#include "shell/export/ExportLaunchRules.h"

namespace shell {

bool channelRecorded(uint32_t channelMask, int32_t selChannel) {
    const uint32_t bit = uint32_t(selChannel - 1) & 31u;
    return ((channelMask >> bit) & 1u) != 0;
}

BatchName exportAllName(const QString& chosen) {
    const QString name = chosen.endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".avi");
    // "a/clip" gives "a/clip.avi" and the batch folder "a/clip".
    return {name, name.left(name.size() - 4)};
}

}  // namespace shell
