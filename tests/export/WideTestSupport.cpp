// The wide-format recordings on disk images, their jobs, and the patches of
// their item tables and stamps.
#include "tests/export/WideTestSupport.h"

#include <filesystem>
#include <stdexcept>

#include "storage/records/Le.h"
#include "tests/export/ExportJudges.h"
#include "tools/mediawriter/PictureSource.h"
#include "tools/mediawriter/WideDiskWriter.h"

namespace widetest {
namespace {

using workertest::patchLe32;
using workertest::readImage;

// Sector numbers from the written recording are multiplied by this to get byte offsets; for
// example, sector 100 starts at byte 51200.
constexpr uint64_t kSectorBytes = 512;
// Each block's item table starts 48 bytes into its header sector, with 8 bytes per item.
// setItemTime writes at byte 4 of an item, so item 2 of a block at sector 10 is at 5120 + 48 + 16
// + 4 = 5188.
constexpr uint64_t kItemTableOffset = 48;
constexpr uint64_t kItemBytes = 8;

}  // namespace

// Every call writes to the same file name, so a second call in the same scratch directory writes
// that image again. The DriveList is created only after finish().
WideRecording writeWideRecording(const ScratchDir& scratch, const mediawriter::Recording& recording) {
    WideRecording out;
    out.image = scratch.file("diskwide.img");
    mediawriter::WideDiskWriter disk(out.image);
    out.written = disk.addRecording(recording);
    out.row = disk.rows().back();
    disk.finish();
    out.drives = std::make_unique<DriveList>(out.image);
    return out;
}

mediawriter::Recording eightCameras(uint16_t width, uint16_t height, uint32_t pictures, uint32_t perBlock) {
    mediawriter::Recording r;
    r.width = width;
    r.height = height;
    r.fps = 8;
    r.pictures = pictures;
    // All eight mask bits are set, one for each camera.
    r.channelMask = 0xFF;
    r.audio = true;
    r.picturesPerBlock = perBlock;
    return r;
}

mediawriter::Recording oneCamera(uint16_t width, uint16_t height, uint32_t pictures) {
    mediawriter::Recording r;
    r.width = width;
    r.height = height;
    r.fps = 8;
    r.pictures = pictures;
    return r;
}

// Rebuilds picture k from a PictureSource over the same settings and decodes its record, so
// exported pictures can be compared with the recorded ones.
QImage recordedPicture(const mediawriter::Recording& recording, size_t k) {
    return exporttest::decodedJpeg(mediawriter::PictureSource(recording).make(uint32_t(k)).record);
}

// Targets drive 0 and the recording's row, selects camera 1 and spans pictures 0 to
// pictureCount()-1. A recording with no pictures makes that value wrap, and setRange then throws.
exporting::ExportJob wideJob(const WideRecording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix) {
    exporting::ExportJob job = workertest::jobInto(kind, folder, prefix);
    job.request.Disk = 0;
    job.request.WideEntry = recording.row;
    job.family = &storage::kWideDiskFamily;
    job.SelChannel = 1;
    workertest::setRange(job, recording.written, 0, recording.written.pictureCount() - 1);
    return job;
}

// The range comes from the file's size, not from any written recording, and the start fields keep
// their defaults. The file must exist, because file_size throws otherwise.
exporting::ExportJob nvrFileJob(const std::string& path, exporting::ExportKind kind, const std::string& folder) {
    exporting::ExportJob job = workertest::jobInto(kind, folder, "clip");
    TVodFileRow row;
    row.FilePath = path;
    row.FileName = std::filesystem::path(path).filename().string();
    row.FileSize = std::filesystem::file_size(path);
    row.NvrFlag = 1;
    job.request.FileEntry = row;
    job.family = &storage::kNvrFileFamily;
    job.SelChannel = 2;
    // A file of exactly three blocks gives EndBlock 2. Any trailing partial block is dropped by
    // the integer division.
    job.range.EndBlock = int32_t(row.FileSize / (records::kBlockSectors * kSectorBytes)) - 1;
    job.range.EndPicture = int32_t(records::kMaxWideBlockItems) - 1;
    // The last whole sector of the file; for example, a 1048576-byte file gives 2047.
    job.range.EndAddress = uint32_t(row.FileSize / kSectorBytes) - 1;
    return job;
}

// Works like the worker helper's picture search, but also returns the camera. For example, with
// three pictures per block and an audio record in each block, k = 4 gives block 1, item 2. A k
// beyond the last picture throws std::out_of_range.
ListedPicture listedPicture(const mediawriter::WrittenRecording& written, size_t k) {
    for (size_t b = 0; b < written.blocks.size(); ++b) {
        const mediawriter::WrittenBlock& block = written.blocks[b];
        if (k < block.pictures.size()) {
            const uint32_t audioItems = block.audioSector ? 1 : 0;
            return {b, uint32_t(k) + audioItems, block.pictures[k].sector, block.pictures[k].channel};
        }
        k -= block.pictures.size();
    }
    throw std::out_of_range("no such picture");
}

// Calls listedPicture once per picture, and each call walks the blocks from the start. Channels
// are 1-based, so asking for channel 0 returns an empty list.
std::vector<size_t> picturesOf(const mediawriter::WrittenRecording& written, uint8_t channel) {
    std::vector<size_t> pictures;
    for (size_t k = 0; k < written.pictureCount(); ++k)
        if (listedPicture(written, k).channel == channel) pictures.push_back(k);
    return pictures;
}

// Writes the count at byte 20 of the block's header sector. The .at() call throws for a block
// index that was never written.
void setItemCount(const WideRecording& recording, size_t block, uint32_t count) {
    patchLe32(recording.image, uint64_t(recording.written.blocks.at(block).sector) * kSectorBytes + 20, count);
}

// The time is written as the 32-bit pattern of its signed value, so -1 becomes 0xFFFFFFFF on the
// image.
void setItemTime(const WideRecording& recording, size_t block, uint32_t item, int32_t time) {
    const uint64_t header = uint64_t(recording.written.blocks.at(block).sector) * kSectorBytes;
    patchLe32(recording.image, header + kItemTableOffset + kItemBytes * item + 4, uint32_t(time));
}

// The stamp goes at byte 20 of the first sector of picture k.
void setPictureStamp(const WideRecording& recording, size_t k, uint32_t stamp) {
    patchLe32(recording.image, uint64_t(listedPicture(recording.written, k).sector) * kSectorBytes + 20, stamp);
}

// Only for blocks written with an audio record, that is, with audioSector set.
void setAudioStamp(const WideRecording& recording, size_t block, uint32_t stamp) {
    patchLe32(recording.image, uint64_t(*recording.written.blocks.at(block).audioSector) * kSectorBytes + 20, stamp);
}

// Reads the record's first sector, takes the little-endian length at byte 8, and returns that many
// bytes starting one sector later. For example, a length of 1600 returns bytes record+512 up to
// record+2112.
std::vector<uint8_t> audioOf(const WideRecording& recording, size_t block) {
    const uint64_t record = uint64_t(*recording.written.blocks.at(block).audioSector) * kSectorBytes;
    const std::vector<uint8_t> head = readImage(recording.image, record, kSectorBytes);
    return readImage(recording.image, record + kSectorBytes, records::le32(head.data() + 8));
}

}  // namespace widetest
