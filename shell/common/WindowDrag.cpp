/*
 * Moves a window through the window system's move loop, or by hand when startSystemMove cannot
 * start one.
 */
#include "shell/common/WindowDrag.h"

#include <QWidget>
#include <QWindow>

namespace shell {

bool WindowDrag::press(QWidget* window, Qt::MouseButton button, QPoint pointer) {
    if (button != Qt::LeftButton) return false;
    QWindow* handle = window->windowHandle();
    // A started system move leaves byHand_ false, so follow moves nothing.
    if (handle && handle->startSystemMove()) return true;
    byHand_ = true;
    // A pointer at (500, 300) over a window at (400, 250) keeps (100, 50), and each later move
    // holds that offset.
    grabbedAt_ = pointer - window->pos();
    return true;
}

bool WindowDrag::follow(QWidget* window, Qt::MouseButtons buttons, QPoint pointer) const {
    if (!byHand_ || !(buttons & Qt::LeftButton)) return false;
    window->move(pointer - grabbedAt_);
    return true;
}

}  // namespace shell
