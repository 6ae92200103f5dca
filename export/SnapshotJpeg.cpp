/*
 * Builds a snapshot file from the record and the new JPEG. The record as read is copied first,
 * then the JPEG is laid over it from the header's end, then the JPEG lead replaces the first six
 * bytes if asked for. The two check bytes are computed last, as XORs over the finished bytes, and
 * written into the header.
 */
#include "export/SnapshotJpeg.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr std::array<uint8_t, 6> kJpegApp0Lead = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x3E};
constexpr size_t kHeaderBytes = records::kPictureFieldBytes;

// XOR of every byte, folded from zero, so an empty span gives zero.
uint8_t xorOf(std::span<const uint8_t> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), uint8_t(0), std::bit_xor<uint8_t>());
}

}  // namespace

std::vector<uint8_t> assembleSnapshotJpeg(std::span<const uint8_t> record, std::span<const uint8_t> jpeg,
                                          SnapshotLead lead) {
    // A record shorter than its header (a failed read) still gives a whole
    // header, zero-filled, rather than a file the check bytes reach beyond.
    std::vector<uint8_t> file(std::max(record.size(), kHeaderBytes + jpeg.size()), 0);
    std::copy(record.begin(), record.end(), file.begin());
    std::copy(jpeg.begin(), jpeg.end(), file.begin() + kHeaderBytes);
    // The lead goes in before either check is computed, so the checks cover the bytes as they are
    // saved.
    if (lead == SnapshotLead::JpegApp0) std::copy(kJpegApp0Lead.begin(), kJpegApp0Lead.end(), file.begin());
    const records::ByteReader bytes(file);
    const uint8_t timeCheck = xorOf(*bytes.fieldBytes<&TPictureRecord::Time>());
    // With the 64-byte header, a 4096-byte record and a 1000-byte JPEG give a 4096-byte file:
    // bytes 64 to 1063 are the JPEG, and 1064 to 4095 are the record's own. All of them feed the
    // data check.
    const uint8_t dataCheck = xorOf(*bytes.bytes(kHeaderBytes, file.size() - kHeaderBytes));
    records::writeField<&TPictureRecord::TimeCheck>(file, timeCheck);
    records::writeField<&TPictureRecord::DataCheck>(file, dataCheck);
    return file;
}

}  // namespace exporting
