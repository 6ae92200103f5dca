/*
 * Gives the position bar its reads and writes on the form's tbPicSel scroll bar, including one
 * write that raises no signals.
 */
#include "shell/MarletPositionBar.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include "shell/TMarlet.h"

namespace shell {

int32_t MarletPositionBar::position() const { return form_.tbPicSel->value(); }
int32_t MarletPositionBar::minimum() const { return form_.tbPicSel->minimum(); }
int32_t MarletPositionBar::maximum() const { return form_.tbPicSel->maximum(); }
void MarletPositionBar::setPosition(int32_t position) { form_.tbPicSel->setValue(position); }

// QSignalBlocker holds back tbPicSel's signals until it leaves scope, so no handler sees this
// move.
void MarletPositionBar::placeQuietly(int32_t position) {
    const QSignalBlocker quiet(form_.tbPicSel);
    form_.tbPicSel->setValue(position);
}

}  // namespace shell
