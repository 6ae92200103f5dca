// The recording time drawn into an exported picture: black one pixel right
// of and below the light text, in the small sans-serif face of the
// recorder's tools, at the top left corner.
#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <string>

namespace exporting {

// The time text of a picture record (its time at byte 12) with day and
// month in the order of the video standard (1: month first); empty when the
// record is too short to hold it.
std::string pictureTimeText(std::span<const uint8_t> record, int videoStandard);

void drawPictureTime(QImage& picture, const std::string& text);

}  // namespace exporting
