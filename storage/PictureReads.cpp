// Picture records from a disk or a recording file. A record is one JPEG
// stream in whole sectors whose first sector gives its length; it goes into
// PictureBuffer and, in whole sectors, into the caller's stream. The picture
// fields that the shell's interval tables and the audio player depend on go
// into the caller's facts, from the families whose pictures carry them.
#include <optional>

#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/PictureRecord.h"

namespace {

// The record's length rounded up to whole sectors, 0 when the first sector is no picture record.
uint32_t recordBytes(const uint8_t* firstSector) {
    uint32_t length = 0;
    if (records::recordHead({firstSector, TNoxTool::kSectorBytes}, length) != records::RecordHead::Picture) return 0;
    return (length + TNoxTool::kSectorBytes - 1) / TNoxTool::kSectorBytes * TNoxTool::kSectorBytes;
}

}  // namespace

void TNoxTool::takePictureFacts(const TPictureRecord& picture, const storage::RecorderFamily& family,
                                TRecordingFacts& facts) {
    if (family.picturesCarryFacts) facts.takePicture(picture);
}

int TNoxTool::ReadPicture(int drive, uint32_t lba, MemoryStream& stream, TRecordingFacts& facts) {
    return ReadPicture(drive, lba, stream, facts, familyOf(drive));
}

int TNoxTool::ReadPicture(int drive, uint32_t lba, MemoryStream& stream, TRecordingFacts& facts,
                          const storage::RecorderFamily& family) {
    if (!validDrive(drive)) return -1;
    const std::span<uint8_t> buffer(PictureBuffer);
    if (!readWhole(buffer.first(kSectorBytes), drive, lba)) return -1;
    const uint32_t bytes = recordBytes(buffer.data());
    if (bytes == 0) return -1;
    if (bytes > kSectorBytes) {
        if (lba == UINT32_MAX || !readWhole(buffer.subspan(kSectorBytes, bytes - kSectorBytes), drive, lba + 1))
            return -1;
    }
    stream.replaceContent(buffer.data(), bytes);
    const std::optional<TPictureRecord> picture = TPictureRecord::read(buffer.first(bytes));
    if (!picture) return -1;
    takePictureFacts(*picture, family, facts);
    return PictureSizeCode(picture->Width, picture->Height, family.pictureSizes, facts);
}

int TNoxTool::ReadFilePicture(MemoryStream& stream, const std::string& path, uint64_t byteOffset,
                              TRecordingFacts& facts, const storage::RecorderFamily& family) {
    const std::span<uint8_t> buffer(PictureBuffer);
    if (!readFileWhole(buffer.first(kSectorBytes), path, byteOffset)) return -1;
    const uint32_t bytes = recordBytes(buffer.data());
    if (bytes == 0) return -1;
    if (bytes > kSectorBytes &&
        !readFileWhole(buffer.subspan(kSectorBytes, bytes - kSectorBytes), path, byteOffset + kSectorBytes))
        return -1;
    stream.replaceContent(buffer.data(), bytes);
    const std::optional<TPictureRecord> picture = TPictureRecord::read(buffer.first(bytes));
    if (!picture) return -1;
    takePictureFacts(*picture, family, facts);
    return PictureSizeCode(picture->Width, picture->Height, family.pictureSizes, facts);
}
