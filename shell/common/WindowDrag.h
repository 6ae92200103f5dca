// A drag that moves a skinned window, as a frame's title bar would: by the
// window system's move loop where there is one, and where there is none by
// hand, the window following the pointer until the button is let go.
#pragma once

#include <QPoint>

class QWidget;

namespace shell {

class WindowDrag {
public:
    // A press at the pointer's place on the screen; false for a button
    // other than the left, which starts no drag.
    bool press(QWidget* window, Qt::MouseButton button, QPoint pointer);
    // The pointer has moved with these buttons held: a drag by hand moves the
    // window after it; false when none runs.
    bool follow(QWidget* window, Qt::MouseButtons buttons, QPoint pointer) const;
    void release() { byHand_ = false; }

private:
    bool byHand_ = false;
    QPoint grabbedAt_;  // the pointer's place in the window when the drag began by hand
};

}  // namespace shell
