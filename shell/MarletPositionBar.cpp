/*
 * Forwards the position bar calls to tbPicSel through a reference to the form's pointer, so the
 * bar the form creates later is the one reached.
 */
#include "shell/MarletPositionBar.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace shell {

int32_t MarletPositionBar::position() const { return tbPicSel_->value(); }
int32_t MarletPositionBar::minimum() const { return tbPicSel_->minimum(); }
int32_t MarletPositionBar::maximum() const { return tbPicSel_->maximum(); }
void MarletPositionBar::setPosition(int32_t position) { tbPicSel_->setValue(position); }

void MarletPositionBar::placeQuietly(int32_t position) {
    // Signals stay blocked only for this one setValue, so value-change handlers do not run.
    const QSignalBlocker quiet(tbPicSel_);
    tbPicSel_->setValue(position);
}

}  // namespace shell
