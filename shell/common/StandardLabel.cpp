/*
 * Turns each shown standard into the label's text and keeps the standard itself as state; None
 * shows an empty label.
 */
#include "shell/common/StandardLabel.h"

namespace shell {
namespace {

QString textOf(ShownStandard standard) {
    switch (standard) {
        case ShownStandard::Ntsc:
            return QStringLiteral("NTSC");
        case ShownStandard::Pal:
            return QStringLiteral("PAL");
        case ShownStandard::None:
            break;
    }
    return QString();
}

}  // namespace

// Opens showing NTSC, matching the field's initial value.
StandardLabel::StandardLabel(QWidget* parent) : QLabel(textOf(ShownStandard::Ntsc), parent) {}

void StandardLabel::showStandard(ShownStandard standard) {
    standard_ = standard;
    setText(textOf(standard));
}

}  // namespace shell
