// Records, audio parts and sector runs into the caller's stream. MPEG-4 groups
// and whole pictures go through BlockBuffer (up to 1 MB); audio parts, audio
// records and sector runs through RecordBuffer (up to 800 sectors). Where the
// stream is sized beyond the bytes written, the returned length tells the
// caller how many are valid.
#include <algorithm>
#include <array>
#include <optional>

#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/AudioRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/Mpeg4Block.h"

namespace {

// The first sector's field, read from a buffer that always holds that sector.
template <auto Member>
auto headField(std::span<const uint8_t> head) {
    return *records::ByteReader(head).field<Member>();
}
// Room the audio player and the export expect behind the bytes of a part or run.
constexpr size_t kPartStreamSlack = 100000;
constexpr size_t kRecordStreamSlack = 100;

uint64_t wholeSectorBytes(uint64_t bytes) { return (bytes + 511) / 512 * 512; }

// Sectors to skip of e sectors when playing from part `part` of `parts`, or none for parts 0.
std::optional<uint64_t> skippedSectors(uint32_t e, uint32_t parts, uint32_t part) {
    if (parts == 0) return std::nullopt;
    return uint64_t(e) * part / parts;
}

}  // namespace

void TNoxTool::fillStream(MemoryStream& stream, const uint8_t* bytes, uint32_t length, size_t slack) {
    stream.setSize(length + slack);
    stream.setPosition(0);
    stream.write(bytes, length);
}

int TNoxTool::ReadRecord(int drive, uint32_t lba, MemoryStream& stream) {
    const std::span<uint8_t> buffer(BlockBuffer);
    if (!readWhole(buffer.first(kSectorBytes), drive, lba)) return -1;
    const uint32_t length = headField<&TMpeg4Block::RecordSize>(buffer);
    if (length == 0 || length > kBlockBufferBytes) return -1;
    const uint32_t bytes = static_cast<uint32_t>(wholeSectorBytes(length));
    if (bytes > kSectorBytes &&
        (lba == UINT32_MAX || !readWhole(buffer.subspan(kSectorBytes, bytes - kSectorBytes), drive, lba + 1)))
        return -1;
    stream.replaceContent(buffer.data(), bytes);
    return static_cast<int>(bytes);
}

int TNoxTool::ReadFileRecord(MemoryStream& stream, const std::string& path, uint64_t byteOffset) {
    const std::span<uint8_t> buffer(BlockBuffer);
    if (!readFileWhole(buffer.first(kSectorBytes), path, byteOffset)) return -1;
    const uint32_t length = headField<&TMpeg4Block::RecordSize>(buffer);
    if (length == 0 || length > kBlockBufferBytes) return -1;
    const uint32_t bytes = static_cast<uint32_t>(wholeSectorBytes(length));
    if (bytes > kSectorBytes &&
        !readFileWhole(buffer.subspan(kSectorBytes, bytes - kSectorBytes), path, byteOffset + kSectorBytes))
        return -1;
    stream.replaceContent(buffer.data(), bytes);
    return static_cast<int>(bytes);
}

int TNoxTool::ReadRecordPartToStream(int drive, uint32_t lba, MemoryStream& stream, uint32_t parts, uint32_t part) {
    std::array<uint8_t, kSectorBytes> head{};
    if (!readWhole(head, drive, lba)) return -1;
    const uint32_t e = headField<&TAudioPartHead::DataSectors>(head);
    // No parts gives nothing to divide by; a part past the last leaves nothing to play.
    const std::optional<uint64_t> skip = skippedSectors(e, parts, part);
    if (!skip || *skip > e) return -1;
    const uint64_t bytes = (e - *skip) * kSectorBytes;
    const uint64_t first = uint64_t(lba) + 1 + *skip;
    if (bytes > kRecordBufferBytes || (bytes > 0 && first > UINT32_MAX)) return -1;
    const std::span<uint8_t> buffer = std::span<uint8_t>(RecordBuffer).first(bytes);
    if (bytes > 0 && !readWhole(buffer, drive, static_cast<uint32_t>(first))) return -1;
    fillStream(stream, buffer.data(), static_cast<uint32_t>(bytes), kPartStreamSlack);
    return static_cast<int>(bytes);
}

int TNoxTool::ReadFileRecordPartToStream(const std::string& path, MemoryStream& stream, uint64_t byteOffset,
                                         uint32_t parts, uint32_t part) {
    std::array<uint8_t, kSectorBytes> head{};
    if (!readFileWhole(head, path, byteOffset)) return -1;
    const uint32_t e = headField<&TAudioPartHead::DataSectors>(head);
    const std::optional<uint64_t> skip = skippedSectors(e, parts, part);
    if (!skip || *skip > e) return -1;
    const uint64_t bytes = (e - *skip) * kSectorBytes;
    if (bytes > kRecordBufferBytes) return -1;
    const std::span<uint8_t> buffer = std::span<uint8_t>(RecordBuffer).first(bytes);
    if (bytes > 0 && !readFileWhole(buffer, path, byteOffset + kSectorBytes + *skip * kSectorBytes)) return -1;
    fillStream(stream, buffer.data(), static_cast<uint32_t>(bytes), kPartStreamSlack);
    return static_cast<int>(bytes);
}

// An audio record: its first sector holds the length and the stamp, its
// bytes follow from the next sector.
int TNoxTool::recordToStream(const RecordSectorsReader& read, MemoryStream& stream, uint32_t& stamp) {
    std::array<uint8_t, kSectorBytes> head{};
    if (!read(head, 0)) return -1;
    const uint32_t length = headField<&TAudioRecordHead::LengthBytes>(head);
    stamp = headField<&TAudioRecordHead::Stamp>(head);
    if (length > kRecordBufferBytes) return -1;
    const std::span<uint8_t> buffer =
        std::span<uint8_t>(RecordBuffer).first(std::max<uint64_t>(wholeSectorBytes(length), kSectorBytes));
    if (!read(buffer, 1)) return -1;
    fillStream(stream, buffer.data(), length, kRecordStreamSlack);
    return static_cast<int>(length);
}

int TNoxTool::ReadRecordToStream(int drive, uint32_t lba, MemoryStream& stream, uint32_t& stamp) {
    return recordToStream(
        [&](std::span<uint8_t> destination, uint32_t from) {
            return uint64_t(lba) + from <= UINT32_MAX && readWhole(destination, drive, lba + from);
        },
        stream, stamp);
}

int TNoxTool::ReadFileRecordToStream(const std::string& path, uint64_t byteOffset, MemoryStream& stream,
                                     uint32_t& stamp) {
    return recordToStream(
        [&](std::span<uint8_t> destination, uint32_t from) {
            return readFileWhole(destination, path, byteOffset + uint64_t(from) * kSectorBytes);
        },
        stream, stamp);
}

int TNoxTool::ReadSectorsToStream(int drive, uint32_t lba, MemoryStream& stream, uint32_t sectorCount) {
    const uint64_t bytes = uint64_t(sectorCount) * kSectorBytes;
    if (bytes > kRecordBufferBytes || lba == UINT32_MAX) return -1;
    const std::span<uint8_t> buffer = std::span<uint8_t>(RecordBuffer).first(bytes);
    if (bytes > 0 && !readWhole(buffer, drive, lba + 1)) return -1;
    fillStream(stream, buffer.data(), static_cast<uint32_t>(bytes), kPartStreamSlack);
    return static_cast<int>(bytes);
}

int TNoxTool::ReadSectorToStream(int drive, uint32_t lba, MemoryStream& stream) {
    const std::span<uint8_t> sector = std::span<uint8_t>(PictureBuffer).first(kSectorBytes);
    const bool read = readWhole(sector, drive, lba);
    stream.replaceContent(sector.data(), kSectorBytes);
    return read ? 0 : -1;
}

int TNoxTool::ReadFileSectorToStream(MemoryStream& stream, const std::string& path, uint64_t byteOffset) {
    const std::span<uint8_t> sector = std::span<uint8_t>(PictureBuffer).first(kSectorBytes);
    uint32_t got = 0;
    if (!ReadFileAt(sector.data(), path, kSectorBytes, byteOffset, &got)) return -1;
    stream.replaceContent(sector.data(), kSectorBytes);
    return 0;
}
