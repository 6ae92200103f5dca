// The rectangle of the main form that every view draws its picture into,
// and the form sizes it follows. W is the form's width less the side panel,
// H the form's height. The main form places its picture control on this same
// rectangle, so that what a view draws is what the control shows.
#pragma once

#include <QRect>

namespace display {

struct FormGeometry {
    int width = 0;           // the form's width less the side panel (W)
    int height = 0;          // the form's height (H)
};

// Left 17, top 30, right W + 17, bottom H - 136 (right and bottom exclusive),
// for every view alike: a view that stopped short of the right edge would
// leave a strip of the backdrop, or of an earlier view's picture, beside its own.
inline QRect pictureArea(const FormGeometry& form) {
    constexpr int kLeft = 17;
    constexpr int kTop = 30;
    constexpr int kRightBeyondW = 17;
    constexpr int kBottomMargin = 136;
    return QRect(QPoint(kLeft, kTop), QPoint(form.width + kRightBeyondW - 1, form.height - kBottomMargin - 1));
}

}  // namespace display
