// The background pictures of a skinned form: the whole face with its title
// row, and the right strip, bottom strip and corner that frame it. They are
// drawn to the size they have, so the frame stays crisp at any window size.
#pragma once

#include "shell/common/SkinImage.h"

class QPainter;

namespace shell {

class SkinBackdrop : public SkinImage {
    Q_OBJECT
public:
    enum class Part { Whole, RightStrip, BottomStrip, Corner };
    SkinBackdrop(QWidget* parent, const char* name, Part part);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawTitleRow(QPainter& p);

    Part part_;
};

}  // namespace shell
