// The rectangle of the main form that every view draws its picture into,
// and the form sizes it follows. W is the form's width less the side panel,
// H the form's height; the right edge lies a few pixels beyond W, by view.
#pragma once

#include <QRect>

namespace display {

struct FormGeometry {
    int width = 0;           // the form's width less the side panel (W)
    int height = 0;          // the form's height (H)
};

// How far right of W the picture area reaches.
enum class AreaEdge : int {
    Plain = 17,        // default-format disks, plain recording files, MPEG-4 and multiplexed views
    EightChannel = 12, // wide disks and NVR recording files
    Layout5802 = 10,   // 5802 disks
};

// Left 17, top 30, right W + edge, bottom H - 136 (right and bottom exclusive).
inline QRect pictureArea(const FormGeometry& form, AreaEdge edge) {
    constexpr int kLeft = 17;
    constexpr int kTop = 30;
    constexpr int kBottomMargin = 136;
    return QRect(QPoint(kLeft, kTop), QPoint(form.width + int(edge) - 1, form.height - kBottomMargin - 1));
}

}  // namespace display
