// Block headers and whole blocks. The default header read keeps a one-entry
// cache (drive, sector, and the buffer that holds it) so that the picture
// fetch, which asks for the same header picture after picture, reads it once.
// The default readers hand the header's format to the caller's facts.
#include <algorithm>
#include <cstring>

#include "platform/Trace.h"
#include "storage/TNoxTool.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"

namespace {

constexpr uint32_t kHeaderBytes = records::kBlockHeaderBytes;
constexpr uint32_t kBlockBytes = records::kBlockSectors * TNoxTool::kSectorBytes;
// A recorder caught mid-write can show a torn item count; reading again a few
// times lets it settle. After the last attempt the block counts as empty.
constexpr int kReadAttempts = 3;

uint32_t itemCount(std::span<const uint8_t> header) {
    return records::ByteReader(header).field<&TBlockHeader::ItemCount>().value_or(0);
}
void setItemCount(std::span<uint8_t> header, uint32_t count) {
    records::writeField<&TBlockHeader::ItemCount>(header, count);
}
uint8_t recordFormat(std::span<const uint8_t> header) {
    return records::ByteReader(header).field<&TBlockHeader::RecordFormat>().value_or(0);
}
bool validItemCount(uint32_t count) { return count >= 1 && count <= records::kMaxBlockItems; }
bool hasNvrMarker(std::span<const uint8_t> header) {
    const auto marker = records::ByteReader(header).fieldBytes<&TBlockHeader::NvrMarker>();
    return marker && std::memcmp(marker->data(), records::kNvrMarker, sizeof records::kNvrMarker) == 0;
}

}  // namespace

// Reads whole sectors into the buffer; a read that fails or comes back short
// leaves the buffer all zeros, so nothing stale passes for disk content.
bool TNoxTool::readWhole(std::span<uint8_t> destination, int drive, uint32_t lba) {
    uint32_t got = 0;
    const uint32_t bytes = static_cast<uint32_t>(destination.size());
    if (ReadSectors(destination.data(), drive, bytes, lba, &got) && got == bytes) return true;
    std::fill(destination.begin(), destination.end(), 0);
    return false;
}

bool TNoxTool::readFileWhole(std::span<uint8_t> destination, const std::string& path, uint64_t byteOffset) {
    uint32_t got = 0;
    const uint32_t bytes = static_cast<uint32_t>(destination.size());
    if (ReadFileAt(destination.data(), path, bytes, byteOffset, &got) && got == bytes) return true;
    // What the file held is kept; only bytes it did not have read as zeros.
    if (got == 0) std::fill(destination.begin(), destination.end(), 0);
    return false;
}

bool TNoxTool::ReadBlockHeader(std::span<uint8_t> header, int drive, uint32_t lba, TRecordingFacts& facts) {
    if (header.size() < kHeaderBytes) return false;
    const std::span<uint8_t> bytes = header.first(kHeaderBytes);
    const bool cached = HeaderCacheDrive != -1 && drive == HeaderCacheDrive &&
                        static_cast<int32_t>(lba) == HeaderCacheLba && headerCacheBuffer_ == header.data() &&
                        itemCount(bytes) != 0;
    if (!cached) {
        if (readWhole(bytes, drive, lba)) {
            HeaderCacheDrive = drive;
            HeaderCacheLba = static_cast<int32_t>(lba);
            headerCacheBuffer_ = header.data();
        } else {
            dropHeaderCache();
        }
    }
    facts.takeBlockFormat(recordFormat(bytes));
    if (validItemCount(itemCount(bytes))) return true;
    setItemCount(bytes, 0);
    return false;
}

bool TNoxTool::ReadFileBlockHeader(std::span<uint8_t> header, const std::string& path, uint32_t byteCount,
                                   uint64_t byteOffset, TRecordingFacts& facts) {
    const uint32_t bytes = std::min<uint32_t>(byteCount, static_cast<uint32_t>(header.size()));
    if (bytes < kHeaderBytes) return false;
    // The buffer no longer holds the cached disk header.
    if (header.data() == headerCacheBuffer_) dropHeaderCache();
    readFileWhole(header.first(bytes), path, byteOffset);
    facts.takeBlockFormat(recordFormat(header));
    return validItemCount(itemCount(header));
}

int TNoxTool::ReadBlockHeaderNvr(std::span<uint8_t> header, int drive, uint32_t lba) {
    if (header.size() < kHeaderBytes) return 1;
    const std::span<uint8_t> bytes = header.first(kHeaderBytes);
    if (header.data() == headerCacheBuffer_) dropHeaderCache();
    readUntilCountFits(bytes, drive, lba, records::kMaxWideBlockItems);
    return hasNvrMarker(bytes) ? 2 : 1;
}

int TNoxTool::ReadFileBlockHeaderNvr(std::span<uint8_t> header, const std::string& path, uint32_t byteCount,
                                     uint64_t byteOffset) {
    const uint32_t bytes = std::min<uint32_t>(byteCount, static_cast<uint32_t>(header.size()));
    if (bytes < kHeaderBytes) return 1;
    if (header.data() == headerCacheBuffer_) dropHeaderCache();
    readFileWhole(header.first(bytes), path, byteOffset);
    return fileNvrMark(header);
}

int TNoxTool::TakeFileBlockHeaderNvr(std::span<uint8_t> header, std::span<const uint8_t> read) {
    if (header.size() < kHeaderBytes || read.size() < kHeaderBytes) return 1;
    if (header.data() == headerCacheBuffer_) dropHeaderCache();
    std::copy_n(read.begin(), kHeaderBytes, header.begin());
    return fileNvrMark(header);
}

int TNoxTool::fileNvrMark(std::span<const uint8_t> header) {
    if (!hasNvrMarker(header)) return 1;
    platform::trace("NVR\n");
    return 2;
}

bool TNoxTool::readUntilCountFits(std::span<uint8_t> destination, int drive, uint32_t lba, uint32_t maxItems) {
    const bool read = readRetryingCount(destination, drive, lba, maxItems);
    if (itemCount(destination) > maxItems) setItemCount(destination, 0);
    return read;
}

bool TNoxTool::readRetryingCount(std::span<uint8_t> destination, int drive, uint32_t lba, uint32_t maxItems) {
    bool read = false;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        read = readWhole(destination, drive, lba);
        if (itemCount(destination) <= maxItems) return read;
    }
    return read;
}

bool TNoxTool::ReadBlockAsStored(std::span<uint8_t> block, int drive, uint32_t lba, uint32_t maxItems) {
    if (block.size() < kBlockBytes) return false;
    if (block.data() == headerCacheBuffer_) dropHeaderCache();
    return readRetryingCount(block.first(kBlockBytes), drive, lba, maxItems);
}

bool TNoxTool::ReadBlock(std::span<uint8_t> block, int drive, uint32_t lba) {
    if (block.size() < kBlockBytes) return false;
    if (block.data() == headerCacheBuffer_) dropHeaderCache();
    return readUntilCountFits(block.first(kBlockBytes), drive, lba, records::kMaxBlockItems);
}

int TNoxTool::ReadBlockAsNvr(std::span<uint8_t> block, int drive, uint32_t lba) {
    if (block.size() < kBlockBytes) return 0;
    if (block.data() == headerCacheBuffer_) dropHeaderCache();
    const bool read = readUntilCountFits(block.first(kBlockBytes), drive, lba, records::kMaxWideBlockItems);
    records::writeField<&TBlockHeader::NvrMarker>(block, records::kNvrMarker);
    return read ? 1 : 0;
}
