#include "shell/common/TitleRowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace shell {

TitleRowDrag::TitleRowDrag(QWidget* row) : QObject(row), row_(row) { row->installEventFilter(this); }

bool TitleRowDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != row_) return false;
    QWidget* window = row_->window();
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) return false;
            QWindow* handle = window->windowHandle();
            if (handle && handle->startSystemMove()) return true;
            byHand_ = true;
            grabbedAt_ = press->globalPosition().toPoint() - window->pos();
            return true;
        }
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (!byHand_ || !(move->buttons() & Qt::LeftButton)) return false;
            window->move(move->globalPosition().toPoint() - grabbedAt_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            byHand_ = false;
            return false;
        default:
            return false;
    }
}

}  // namespace shell
