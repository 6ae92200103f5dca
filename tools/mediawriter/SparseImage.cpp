// Sparse images through the standard library only: resize_file makes the
// hole, the stream writes the few sectors that hold data.
#include "tools/mediawriter/SparseImage.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace mediawriter {

// Rounds down to whole cylinders of 255 * 63 * 512 = 8,225,280 bytes. Example: 10,000,000 bytes is
// one cylinder, so 16065 sectors. Anything smaller than a cylinder gives 0, and counts above 32
// bits are capped.
uint32_t driveSectorsFor(uint64_t sizeBytes) {
    constexpr uint64_t kCylinderBytes = 255ull * 63 * kSectorBytes;
    const uint64_t sectors = sizeBytes / kCylinderBytes * 255 * 63;
    return sectors > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(sectors);
}

SparseImage::SparseImage(std::string path, uint64_t sizeBytes) : path_(std::move(path)), sizeBytes_(sizeBytes) {
    // The file is removed first, and the empty stream is closed at the end of its block before
    // resize_file, so the new size applies to a fresh file with no old bytes in it.
    std::filesystem::remove(path_);
    { std::ofstream create(path_, std::ios::binary); }
    std::filesystem::resize_file(path_, sizeBytes_);
    // Opened for both reading and writing and without truncation, so the size just set is kept.
    file_.open(path_, std::ios::binary | std::ios::in | std::ios::out);
    if (!file_) throw std::runtime_error("cannot open " + path_);
}

void SparseImage::writeSectors(uint32_t sector, std::span<const uint8_t> bytes) {
    writeBytes(uint64_t(sector) * kSectorBytes, bytes);
    // A last partial sector is padded with zeros, so the data fills whole sectors.
    const size_t tail = bytes.size() % kSectorBytes;
    if (tail != 0) {
        const std::vector<uint8_t> zeros(kSectorBytes - tail, 0);
        writeBytes(uint64_t(sector) * kSectorBytes + bytes.size(), zeros);
    }
}

void SparseImage::writeBytes(uint64_t byteOffset, std::span<const uint8_t> bytes) {
    // Compares against the space that remains rather than adding offset and size, so the sum can't
    // overflow.
    if (byteOffset > sizeBytes_ || bytes.size() > sizeBytes_ - byteOffset)
        throw std::runtime_error("write past the end of " + path_);
    file_.seekp(static_cast<std::streamoff>(byteOffset));
    file_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Each write is flushed at once, so the file on disk holds it before any later resize_file on
    // the path.
    file_.flush();
    if (!file_) throw std::runtime_error("cannot write " + path_);
}

void SparseImage::resize(uint64_t sizeBytes) {
    // Flushes buffered bytes first, so they can't land in the file after it has been cut.
    file_.flush();
    std::filesystem::resize_file(path_, sizeBytes);
    sizeBytes_ = sizeBytes;
}

std::vector<uint8_t> SparseImage::readSectors(uint32_t sector, uint32_t count) {
    const uint64_t offset = uint64_t(sector) * kSectorBytes;
    const uint64_t n = uint64_t(count) * kSectorBytes;
    // Uses the same bounds check as writeBytes. A read of 0 sectors inside the file returns an
    // empty vector.
    if (offset > sizeBytes_ || n > sizeBytes_ - offset) throw std::runtime_error("read past the end of " + path_);
    std::vector<uint8_t> bytes(n);
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n));
    if (!file_) throw std::runtime_error("cannot read " + path_);
    return bytes;
}

}  // namespace mediawriter
