// A skinned window's own title row: a left-button drag on it moves the
// window, as a frame's title bar would (WindowDrag).
#pragma once

#include <QObject>

#include "shell/common/WindowDrag.h"

class QWidget;

namespace shell {

class TitleRowDrag final : public QObject {
public:
    // The row and the window it moves; the row owns the drag.
    explicit TitleRowDrag(QWidget* row);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* row_;
    WindowDrag drag_;
};

}  // namespace shell
