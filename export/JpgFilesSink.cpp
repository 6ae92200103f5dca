#include "export/JpgFilesSink.h"

namespace exporting {

// The picture is composed before its file is written: one that does not
// decode writes none, and its number goes to the next file.
void JpgFilesSink::take(const PlacedPicture& picture) {
    if (!picture.chosen) return;
    const QImage composed = picture.stage.composePicture();
    output_.writePicture(picture.number, picture.record, composed, picture.lead);
}

}  // namespace exporting
