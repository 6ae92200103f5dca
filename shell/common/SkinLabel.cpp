/*
 * A QLabel that reports mouse presses and releases, and emits clicked before mouseUp when a left
 * press is released inside the label. leftPressed_ is cleared on every left release, so a release
 * outside the label drops the click.
 */
#include "shell/common/SkinLabel.h"

#include <QMouseEvent>

namespace shell {

SkinLabel::SkinLabel(QWidget* parent, const char* name, const QString& caption) : QLabel(caption, parent) {
    setObjectName(QString::fromLatin1(name));
}

void SkinLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit mouseDown(event->button());
}

void SkinLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = event->button() == Qt::LeftButton && leftPressed_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    if (click) emit clicked();
    emit mouseUp(event->button());
}

}  // namespace shell
