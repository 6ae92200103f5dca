// Pictures as other programs write them: ffmpeg's MJPEG encoder, which many
// recorders and cameras run, and ImageMagick, run here on a photograph as
// a user would from the command line.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace pictorbench {

enum class OutsideEncoder { ffmpeg, imageMagick };

// The photograph as one baseline JPEG picture written by the encoder, with
// chroma halved across (lumaV 1) or across and down (lumaV 2), at the
// nearest the encoder comes to that libjpeg quality; empty when the encoder
// is not installed or fails.
std::vector<uint8_t> encodeOutside(OutsideEncoder encoder, const QImage& photo, int lumaV, int quality);

}  // namespace pictorbench
