// The file a snapshot or a JPEG-sequence export saves: the recorder's own
// 64-byte picture header, the new JPEG from byte 64, and whatever the record
// as read held beyond that, with the two check bytes renewed so that the
// recorder's tools accept the file as one of its pictures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace exporting {

enum class SnapshotLead {
    Recorded,  // the record's first bytes as read
    // MPEG-4 group headers do not begin as a JPEG does: the first six bytes
    // become a start-of-image marker and an APP0 segment holding the rest of
    // the header, so the file opens as a JPEG.
    JpegApp0,
};

// record: the picture record as read, in whole sectors; jpeg: the newly
// encoded picture, empty when none was composed (the file is then the record
// with its check bytes renewed).
std::vector<uint8_t> assembleSnapshotJpeg(std::span<const uint8_t> record, std::span<const uint8_t> jpeg,
                                          SnapshotLead lead);

}  // namespace exporting
