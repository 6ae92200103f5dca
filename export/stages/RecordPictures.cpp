/*
 * Decodes a record's pictures on demand and keeps each one in one of four slots. picture() finds
 * where a picture begins, decodes from there to the record's end, and throws UndecodablePicture
 * when decoding fails. decodes() catches that exception around any caller's work, so a failure
 * anywhere inside the work stops it and returns false.
 */
#include "export/stages/RecordPictures.h"

#include <algorithm>

#include "display/JpegPicture.h"
#include "platform/Trace.h"
#include "storage/records/PictureRecord.h"

namespace exporting {

bool decodes(uint32_t sector, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const UndecodablePicture& bad) {
        platform::trace(
            "export: picture %d of the record at sector %u does not decode (JPEG error #%d); the record "
            "is left out\n",
            bad.number, sector, bad.errorCode);
        return false;
    }
}

std::optional<size_t> RecordPictures::pictureStart(std::span<const uint8_t> record, int number) {
    if (number <= 1) return 0;
    return TPictureSelectFields::pictureStart(record, std::min(number, 4));
}

const QImage& RecordPictures::picture(int number) {
    const int index = std::clamp(number, 1, 4) - 1;
    QImage& slot = decoded_[size_t(index)];
    // A null slot means the picture has not been decoded yet; once decoded, later calls return the
    // kept image.
    if (!slot.isNull()) return slot;
    const std::optional<size_t> start = pictureStart(record_, index + 1);
    // An unknown start, or one past the end, becomes an empty span, so nothing outside the record
    // is read.
    const size_t from = start && *start <= record_.size() ? *start : record_.size();
    const display::JpegDecoded decoded = display::JpegPicture::decode(record_.subspan(from));
    if (!decoded.ok()) throw UndecodablePicture{index + 1, decoded.errorCode};
    slot = decoded.picture;
    return slot;
}

}  // namespace exporting
