// Reading and writing the bitmap files around StampImage. The headers are
// kept as they came and only the size fields change, so whatever else the
// source's header says passes through.
#include "export/stages/StampBitmapFile.h"

#include <fstream>
#include <vector>

#include "storage/records/ByteReader.h"
#include "storage/records/Le.h"

namespace exporting {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
// The info header and a colour table of 256 entries fit with room to spare.
constexpr size_t kMaxHeaderPartBytes = 4096;

// Offsets inside the info header.
constexpr size_t kWidthAt = 4;
constexpr size_t kHeightAt = 8;
constexpr size_t kBitCountAt = 14;
constexpr size_t kImageSizeAt = 20;

bool readExactly(std::ifstream& in, std::vector<uint8_t>& bytes) {
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return in.gcount() == std::streamsize(bytes.size());
}

struct SourceBitmap {
    std::vector<uint8_t> fileHeader = std::vector<uint8_t>(kFileHeaderBytes);
    std::vector<uint8_t> headerPart;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
};

bool readSource(const std::string& path, SourceBitmap& source) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !readExactly(in, source.fileHeader)) return false;
    const records::ByteReader file(source.fileHeader);
    const uint32_t pixelsAt = file.u32le(10).value_or(0);
    if (file.u16le(0) != uint16_t(0x4D42) || pixelsAt < kFileHeaderBytes + kInfoHeaderBytes ||
        pixelsAt - kFileHeaderBytes > kMaxHeaderPartBytes)
        return false;

    source.headerPart.resize(pixelsAt - kFileHeaderBytes);
    if (!readExactly(in, source.headerPart)) return false;
    const records::ByteReader info(source.headerPart);
    const int32_t width = int32_t(info.u32le(kWidthAt).value_or(0));
    const int32_t height = int32_t(info.u32le(kHeightAt).value_or(0));
    // Rows stored from the top (a negative height) are not what a recorder
    // picture saved as a bitmap file gives; they are refused with the rest.
    if (info.u16le(kBitCountAt) != uint16_t(24) || width < 1 || height < 1 || width > kMaxStampSide ||
        height > kMaxStampSide)
        return false;

    source.width = width;
    source.height = height;
    source.rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    source.pixels.resize(source.rowBytes * size_t(height));
    return readExactly(in, source.pixels);
}

bool writeTarget(const std::string& path, const SourceBitmap& source, int width, int height,
                 const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> fileHeader = source.fileHeader;
    std::vector<uint8_t> headerPart = source.headerPart;
    records::putLe32(fileHeader.data() + 2, uint32_t(kFileHeaderBytes + headerPart.size() + pixels.size()));
    records::putLe32(headerPart.data() + kWidthAt, uint32_t(width));
    records::putLe32(headerPart.data() + kHeightAt, uint32_t(height));
    records::putLe16(headerPart.data() + kBitCountAt, 32);
    records::putLe32(headerPart.data() + kImageSizeAt, uint32_t(pixels.size()));

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::vector<uint8_t>* part :
         std::initializer_list<const std::vector<uint8_t>*>{&fileHeader, &headerPart, &pixels})
        out.write(reinterpret_cast<const char*>(part->data()), std::streamsize(part->size()));
    out.close();
    return bool(out);
}

}  // namespace

int StampBitmapFile(const std::string& sourcePath, const std::string& targetPath, int targetWidth, int targetHeight,
                    const StampTime& time) {
    SourceBitmap source;
    if (!readSource(sourcePath, source)) return -1;
    const PixelView view{source.pixels.data(), source.width, source.height, source.rowBytes, 3, true};
    const std::vector<uint8_t> target = StampImage(view, targetWidth, targetHeight, time);
    if (target.empty()) return -1;
    return writeTarget(targetPath, source, targetWidth, targetHeight, target) ? 0 : -1;
}

}  // namespace exporting
