// A skinned window's own title row: a left-button drag on it moves the
// window, by the window system's move loop where there is one and by hand
// where there is none, as a frame's title bar would.
#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace shell {

class TitleRowDrag final : public QObject {
public:
    // The row and the window it moves; the row owns the drag.
    explicit TitleRowDrag(QWidget* row);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* row_;
    bool byHand_ = false;
    QPoint grabbedAt_;  // the pointer's place in the window when the drag began by hand
};

}  // namespace shell
