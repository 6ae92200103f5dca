// tbPicSel, the position bar, as playback and the picture fetch see it.
// Setting a position clamps it to the range and, when it really changes,
// runs the picture fetch before it returns. The fetch runs inside those
// changes; it moves the bar itself only past blocks it cannot read, and then
// quietly, without fetching again.
#pragma once

#include <cstdint>

namespace shell {

class PositionBar {
public:
    virtual ~PositionBar() = default;
    virtual int32_t position() const = 0;
    virtual int32_t minimum() const = 0;
    virtual int32_t maximum() const = 0;
    virtual void setPosition(int32_t position) = 0;
    virtual void placeQuietly(int32_t position) = 0;
};

}  // namespace shell
