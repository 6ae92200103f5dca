// The JPEG picture class of the views that do not decode with PICTOR (5802
// disks, wide disks, NVR recording files): libjpeg with the integer IDCT and
// smooth chroma upsampling, into an RGB QImage. Warnings are ignored (every
// recorder picture draws one for the bytes of its own fields); an error
// gives libjpeg's message code, which the caller reports as "JPEG error #n".
// It also encodes the pictures that snapshots and JPEG exports save.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace display {

struct JpegDecoded {
    QImage picture;     // null when errorCode is set
    int errorCode = 0;  // libjpeg's message code; 0 when the picture decoded

    bool ok() const { return errorCode == 0; }
};

class JpegPicture {
public:
    // The most pixel bytes a picture may need; a larger frame is refused
    // before anything is allocated for it.
    static constexpr size_t kMaxOutputBytes = 6291456;

    // The stream from its first byte (a recorder picture record or a bare JPEG).
    static JpegDecoded decode(std::span<const uint8_t> stream);

    // The class's default settings: quality 90, baseline, three components
    // from RGB (YCbCr 4:2:0 in the file). Empty for a null picture.
    static constexpr int kDefaultQuality = 90;
    static std::vector<uint8_t> encode(const QImage& picture, int quality = kDefaultQuality);
};

}  // namespace display
