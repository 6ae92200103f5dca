// Encodes a picture with libjpeg as the recorder software does (baseline,
// quality 90, RGB input) and decodes it again, for the round-trip tests.
#pragma once

#include <QImage>
#include <vector>

namespace muxtest {

// Empty on a libjpeg error.
std::vector<unsigned char> encodeJpeg(const QImage& picture, int quality);
// A null image on a libjpeg error.
QImage decodeJpeg(const std::vector<unsigned char>& jpeg);

}  // namespace muxtest
