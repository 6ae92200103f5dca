// The time text of a recorded picture, as the time label and the overlay
// show it: the recorder time the picture record carries at byte 12.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace display {

// Empty when the record is too short to hold its time.
QString pictureTimeText(std::span<const uint8_t> record, int videoStandard);

}  // namespace display
