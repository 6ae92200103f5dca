/*
 * Hands on the storage layer's time text for the record as a QString.
 */
#include "display/PictureTimeText.h"

#include "storage/TimeTexts.h"

namespace display {

QString pictureTimeText(std::span<const uint8_t> record, int videoStandard) {
    return QString::fromStdString(pictureRecordTimeText(record, videoStandard));
}

}  // namespace display
