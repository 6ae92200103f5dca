// The pictures of one picture record, decoded when first asked for. A record
// holds one JPEG picture, or with RecordFormat 3 four of them: the first
// from the record's start, the others from 66 plus the big-endian 16-bit
// values at bytes 80, 84 and 88.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace exporting {

// A picture of the record that does not decode: the walk leaves the
// record out and goes on with the next.
struct UndecodablePicture {
    int number;     // 1 to 4
    int errorCode;  // the decoder's
};

// Runs the work over the record just read at the sector; when a picture of
// the record does not decode, the work stops there, the record is left out
// and the result is false.
bool decodes(uint32_t sector, const std::function<void()>& work);

class RecordPictures {
public:
    explicit RecordPictures(std::span<const uint8_t> record) : record_(record) {}

    // Picture 1 to 4 (4 for any higher number). Throws UndecodablePicture
    // when it cannot be decoded.
    const QImage& picture(int number);

    // Where picture 2, 3 or 4 starts; nullopt when the record is too short to say.
    static std::optional<size_t> pictureStart(std::span<const uint8_t> record, int number);

private:
    std::span<const uint8_t> record_;
    std::array<QImage, 4> decoded_;
};

}  // namespace exporting
