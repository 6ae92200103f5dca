/*
 * add records each control with its edge bits, and follow shifts or stretches the controls by how
 * much the form's size changed since the last size recorded.
 */
#include "shell/FormAnchors.h"

#include <QWidget>

namespace shell {

void FormAnchors::add(QWidget* control, unsigned edges) { anchors_.push_back({control, edges}); }

void FormAnchors::follow(QSize formSize) {
    // The first call only records the size, since there is no earlier size to measure from.
    if (!laidOutFor_.isValid() || formSize == laidOutFor_) {
        laidOutFor_ = formSize;
        return;
    }
    const int dx = formSize.width() - laidOutFor_.width();
    const int dy = formSize.height() - laidOutFor_.height();
    for (const Anchor& anchor : anchors_) {
        QRect r = anchor.control->geometry();
        // Right alone moves the control by dx; left and right together widen it by dx instead.
        if (anchor.edges & AnchorRight) {
            if (anchor.edges & AnchorLeft) {
                r.setWidth(r.width() + dx);
            } else {
                r.moveLeft(r.left() + dx);
            }
        }
        if (anchor.edges & AnchorBottom) {
            if (anchor.edges & AnchorTop) {
                r.setHeight(r.height() + dy);
            } else {
                r.moveTop(r.top() + dy);
            }
        }
        anchor.control->setGeometry(r);
    }
    laidOutFor_ = formSize;
}

}  // namespace shell
