// The main form's position bar under the names playback and the picture
// fetch use, over the form's tbPicSel (bound to the form's own member, which
// is filled when the controls are made).
#pragma once

#include "shell/PositionBar.h"

class QScrollBar;

namespace shell {

class MarletPositionBar : public PositionBar {
public:
    explicit MarletPositionBar(QScrollBar* const& tbPicSel) : tbPicSel_(tbPicSel) {}

    int32_t position() const override;
    int32_t minimum() const override;
    int32_t maximum() const override;
    void setPosition(int32_t position) override;
    void placeQuietly(int32_t position) override;

private:
    QScrollBar* const& tbPicSel_;
};

}  // namespace shell
