#include "export/sinks/JpgFilesSink.h"

#include <vector>

#include "display/JpegPicture.h"

namespace exporting {

// The picture is composed before its file is written: one that does not
// decode writes none, and its number goes to the next file. A null picture
// (no composition for its size) leaves the record as read.
void JpgFilesSink::take(const PlacedPicture& picture) {
    if (!picture.chosen) return;
    const QImage composed = picture.stage.composePicture();
    const std::vector<uint8_t> jpeg =
        composed.isNull() ? std::vector<uint8_t>{} : display::JpegPicture::encode(composed);
    output_.write(picture.number, assembleSnapshotJpeg(picture.record, jpeg, picture.lead));
}

}  // namespace exporting
