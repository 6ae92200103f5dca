#include "export/sinks/JpgFilesSink.h"

namespace exporting {

// The picture is composed before it takes its number: one that does not
// decode takes none, and the next file has it.
void JpgFilesSink::take(const PlacedPicture& picture) {
    if (!picture.chosen) return;
    const QImage composed = picture.stage.composePicture();
    output_.writePicture(picture.number(), picture.record, composed, picture.lead);
}

}  // namespace exporting
