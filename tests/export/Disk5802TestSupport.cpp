// The 5802 recordings on disk images, their jobs, and the headers and
// pictures read back from the images.
#include "tests/export/Disk5802TestSupport.h"

#include <algorithm>
#include <stdexcept>

#include "storage/records/Le.h"
#include "tests/export/ExportJudges.h"
#include "tools/mediawriter/Disk5802Writer.h"

namespace disk5802test {
namespace {

using workertest::readImage;

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kNextHeaderField = 168;

}  // namespace

mediawriter::StreamRecording5802 streamRecording(uint32_t headers, uint8_t channels, uint16_t width, uint16_t height) {
    mediawriter::StreamRecording5802 r;
    r.headers = headers;
    r.channels = channels;
    r.width = width;
    r.height = height;
    return r;
}

Disk5802Recording write5802Recording(const ScratchDir& scratch, const mediawriter::StreamRecording5802& recording) {
    Disk5802Recording out;
    out.image = scratch.file("disk5802.img");
    {
        mediawriter::Disk5802Writer disk(out.image, {.sizeBytes = 64ull << 20});
        mediawriter::Stream5802Writer stream(disk.image());
        disk.finish();
        out.written = stream.addRecording(recording);
        stream.finish();
    }
    const auto& headers = out.written.headers;
    out.row.FirstSector = headers.front().sector;
    out.row.LastSector = headers.back().sector;
    out.row.FirstPosition = headers.front().positionNumber;
    out.row.LastPosition = headers.back().positionNumber;
    out.row.PositionCount = out.row.LastPosition - out.row.FirstPosition + 1;
    out.row.ChannelMask = uint16_t((1u << recording.channels) - 1);
    out.drives = std::make_unique<DriveList>(out.image);
    return out;
}

size_t keptHeaderIndex(const Disk5802Recording& recording, int32_t position) {
    const auto& headers = recording.written.headers;
    if (position < 0 || size_t(position) >= headers.size()) throw std::out_of_range("no header at the position");
    return size_t(position);
}

exporting::ExportJob job5802(const Disk5802Recording& recording, exporting::ExportKind kind, const std::string& folder,
                             const std::string& prefix) {
    exporting::ExportJob job = workertest::jobInto(kind, folder, prefix);
    job.request.Disk = 0;
    job.request.Entry5802 = recording.row;
    job.family = &storage::kDisk5802Family;
    job.SelChannel = 1;
    setPositions(job, recording, 0, int32_t(recording.written.headers.size()) - 1);
    return job;
}

void setPositions(exporting::ExportJob& job, const Disk5802Recording& recording, int32_t first, int32_t last) {
    job.range.StartPosition = first;
    job.range.EndPosition = last;
    const uint32_t kept = recording.written.headers.at(keptHeaderIndex(recording, first)).sector;
    const std::vector<uint8_t> header =
        readImage(recording.image, kept * kSectorBytes, job.range.StartStreamHeader.size());
    std::copy(header.begin(), header.end(), job.range.StartStreamHeader.begin());
}

uint64_t itemOffset(uint32_t headerSector, size_t k) { return headerSector * kSectorBytes + 4 * k; }

uint64_t nextHeaderOffset(const Disk5802Recording& recording, size_t h) {
    return recording.written.headers.at(h).sector * kSectorBytes + kNextHeaderField;
}

std::vector<uint8_t> recordAt(const std::string& image, uint32_t sector) {
    const std::vector<uint8_t> first = readImage(image, sector * kSectorBytes, kSectorBytes);
    const uint32_t length = records::le32(first.data() + 8);
    return readImage(image, sector * kSectorBytes, (length + kSectorBytes - 1) / kSectorBytes * kSectorBytes);
}

QImage pictureOf(const std::vector<uint8_t>& record) {
    return exporttest::decodedJpeg(record).convertToFormat(QImage::Format_RGB32);
}

std::vector<uint8_t> soundOf(const std::string& image, uint32_t headerSector) {
    const uint64_t part = uint64_t(headerSector) + 1;
    const uint32_t sectors = records::le32(readImage(image, part * kSectorBytes, kSectorBytes).data() + 8);
    return readImage(image, (part + 1) * kSectorBytes, sectors * kSectorBytes);
}

}  // namespace disk5802test
