// The image control of the skinned forms: shows a face or a picture and
// reports the mouse as the forms' handlers expect it (down, up, click,
// double click, and moves while a button is held).
#pragma once

#include <QPixmap>
#include <QWidget>

#include "shell/common/SkinFace.h"

namespace shell {

class SkinImage : public QWidget {
    Q_OBJECT
public:
    SkinImage(QWidget* parent, const char* name);

    // Loads the skin face (the control stays empty when the skin lacks it)
    // and remembers its number.
    void loadFace(SkinFace face);
    int faceNumber() const { return faceNumber_; }

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

    // A stretched picture fills the control; otherwise it keeps its size at
    // the top left corner.
    void setStretch(bool stretch);

signals:
    // Positions are in the control's own coordinates, as the forms' handlers take them.
    void mouseDown(Qt::MouseButton button, QPoint position);
    void mouseUp(Qt::MouseButton button, QPoint position);
    void mouseMove(Qt::MouseButtons buttons, QPoint position);
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    int faceNumber_ = 0;
    bool stretch_ = false;
    bool leftPressed_ = false;
};

}  // namespace shell
