/*
 * Routes the row's mouse events into a WindowDrag on the row's top-level window: a press starts a
 * drag, moves with the left button held follow it, and a release ends a drag by hand.
 */
#include "shell/common/TitleRowDrag.h"

#include <QMouseEvent>
#include <QWidget>

namespace shell {

TitleRowDrag::TitleRowDrag(QWidget* row) : QObject(row), row_(row) { row->installEventFilter(this); }

bool TitleRowDrag::eventFilter(QObject* watched, QEvent* event) {
    // Events of any other object pass on untouched.
    if (watched != row_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            return drag_.press(row_->window(), press->button(), press->globalPosition().toPoint());
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            return drag_.follow(row_->window(), move->buttons(), move->globalPosition().toPoint());
        }
        // The release is not consumed, so the row still receives it.
        case QEvent::MouseButtonRelease:
            drag_.release();
            return false;
        default:
            return false;
    }
}

}  // namespace shell
