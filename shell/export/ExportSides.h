// The two ends of an export dialog's range, each with its scroll bar, its
// preview and its time, and the place in the recording its last preview
// found.
#pragma once

#include <QImage>

#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace shell {

class SkinImage;

enum class ExportSide { Start, End };

// The controls of one end.
struct ExportSideControls {
    QScrollBar* bar;
    QImage& picture;  // drawn into by the preview, shown by image
    SkinImage* image;
    QLabel* time;
    QLineEdit* searchText;
    QFrame* cover;
};

// One end as the previews and searches move it: its controls, and its
// block, item and sector address in the range.
struct ExportSideState : ExportSideControls {
    int32_t& block;
    int32_t& item;
    uint32_t& address;
};

}  // namespace shell
