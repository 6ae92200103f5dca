#include "shell/common/SkinImage.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/common/SkinFaces.h"

namespace shell {

SkinImage::SkinImage(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
}

void SkinImage::loadFace(SkinFace face) {
    faceNumber_ = int(face);
    setPicture(skinFace(face));
}

// The same picture again (a face loaded twice shares its pixels) leaves the
// control as it is painted.
void SkinImage::setPicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    update();
}

void SkinImage::setStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    update();
}

void SkinImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (stretch_) {
        painter.drawPixmap(rect(), picture_);
    } else {
        painter.drawPixmap(0, 0, picture_);
    }
}

// As in the forms' class library, a click is a left press and release inside
// the control, reported before the release itself.
void SkinImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit mouseDown(event->button(), event->position().toPoint());
}

void SkinImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = event->button() == Qt::LeftButton && leftPressed_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    if (click) emit clicked();
    emit mouseUp(event->button(), event->position().toPoint());
}

void SkinImage::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMove(event->buttons(), event->position().toPoint());
}

void SkinImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    emit mouseDown(event->button(), event->position().toPoint());
}

}  // namespace shell
