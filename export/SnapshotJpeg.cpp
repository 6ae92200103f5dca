#include "export/SnapshotJpeg.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace exporting {
namespace {

constexpr std::array<uint8_t, 6> kJpegApp0Lead = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x3E};
constexpr size_t kTimeFirstByte = 12;
constexpr size_t kTimeEndByte = 20;

uint8_t xorOf(std::span<const uint8_t> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), uint8_t(0), std::bit_xor<uint8_t>());
}

}  // namespace

std::vector<uint8_t> assembleSnapshotJpeg(std::span<const uint8_t> record, std::span<const uint8_t> jpeg,
                                          SnapshotLead lead) {
    // A record shorter than its header (a failed read) still gives a whole
    // header, zero-filled, rather than a file the check bytes reach beyond.
    std::vector<uint8_t> file(std::max(record.size(), kSnapshotHeaderBytes + jpeg.size()), 0);
    std::copy(record.begin(), record.end(), file.begin());
    std::copy(jpeg.begin(), jpeg.end(), file.begin() + kSnapshotHeaderBytes);
    if (lead == SnapshotLead::JpegApp0) std::copy(kJpegApp0Lead.begin(), kJpegApp0Lead.end(), file.begin());
    const std::span<const uint8_t> bytes(file);
    file[kTimeCheckByte] = xorOf(bytes.subspan(kTimeFirstByte, kTimeEndByte - kTimeFirstByte));
    file[kPictureCheckByte] = xorOf(bytes.subspan(kSnapshotHeaderBytes));
    return file;
}

}  // namespace exporting
