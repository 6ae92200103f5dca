#include "display/PictureTimeText.h"

#include "storage/TimeTexts.h"
#include "storage/records/ByteReader.h"

namespace display {
namespace {

constexpr size_t kDateHalf = 12;
constexpr size_t kTimeHalf = 16;

}  // namespace

QString pictureTimeText(std::span<const uint8_t> record, int videoStandard) {
    const records::ByteReader reader(record);
    const auto date = reader.u32le(kDateHalf);
    const auto time = reader.u32le(kTimeHalf);
    if (!date || !time) return {};
    return QString::fromStdString(FormatPictureTime(videoStandard, *date, *time));
}

}  // namespace display
