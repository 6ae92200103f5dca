// A label of the skinned forms that reacts to the mouse like an image does
// (the "_" and "?" of the title row, the time label).
#pragma once

#include <QLabel>

namespace shell {

class SkinLabel : public QLabel {
    Q_OBJECT
public:
    SkinLabel(QWidget* parent, const char* name, const QString& caption = QString());

signals:
    void mouseDown(Qt::MouseButton button);
    void mouseUp(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftPressed_ = false;
};

}  // namespace shell
