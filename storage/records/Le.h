// Explicit little-endian field access for on-disk records, independent of
// the host's byte order and alignment.
#pragma once

#include <cstdint>

namespace records {

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to 32 bits before its shift, so p[3] << 24 never shifts into a signed int's
// sign bit.
inline uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// The low word comes first: bytes 0..3 give bits 0..31, bytes 4..7 bits 32..63.
inline uint64_t le64(const uint8_t* p) {
    return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}
// The cast wraps the unsigned value, so bytes FF FF FF FF read as -1.
inline int32_t les32(const uint8_t* p) { return static_cast<int32_t>(le32(p)); }

inline void putLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// Each cast keeps the low 8 bits of its shift, storing the least significant byte first.
inline void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void putLe64(uint8_t* p, uint64_t v) {
    putLe32(p, static_cast<uint32_t>(v));
    putLe32(p + 4, static_cast<uint32_t>(v >> 32));
}

}  // namespace records
