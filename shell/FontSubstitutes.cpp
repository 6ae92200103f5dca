/*
 * Maps requests for "MS Sans Serif" to the Arial-metric family through Qt's substitution table.
 */
#include "shell/FontSubstitutes.h"

#include <QFont>

namespace shell {

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QString::fromLatin1(kArialMetricFamily));
}

}  // namespace shell
