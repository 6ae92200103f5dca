// The main form's position bar under the names playback and the picture
// fetch use; written with the form (TMarletPositionBar.cpp).
#pragma once

#include "shell/PositionBar.h"

class TMarlet;

namespace shell {

class MarletPositionBar : public PositionBar {
public:
    explicit MarletPositionBar(TMarlet& form) : form_(form) {}

    int32_t position() const override;
    int32_t minimum() const override;
    int32_t maximum() const override;
    void setPosition(int32_t position) override;
    void placeQuietly(int32_t position) override;

private:
    TMarlet& form_;
};

}  // namespace shell
