// Bounds-checked reads of little-endian fields from a byte span. A read out
// of range touches no memory and reports failure, so a corrupt record can
// only ever give a wrong value that the caller checks, never a stray read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

#include "storage/records/FieldList.h"
#include "storage/records/Le.h"

namespace records {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t size() const { return bytes_.size(); }

    // True when n bytes starting at offset lie inside the span; written so that
    // it cannot overflow.
    bool has(size_t offset, size_t n) const {
        return offset <= bytes_.size() && n <= bytes_.size() - offset;
    }

    std::optional<uint8_t> u8(size_t offset) const {
        if (!has(offset, 1)) return std::nullopt;
        return bytes_[offset];
    }
    std::optional<uint16_t> u16le(size_t offset) const {
        if (!has(offset, 2)) return std::nullopt;
        return le16(bytes_.data() + offset);
    }
    std::optional<uint32_t> u32le(size_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return le32(bytes_.data() + offset);
    }
    std::optional<int32_t> s32le(size_t offset) const {
        if (!has(offset, 4)) return std::nullopt;
        return les32(bytes_.data() + offset);
    }
    std::optional<std::span<const uint8_t>> bytes(size_t offset, size_t n) const {
        if (!has(offset, n)) return std::nullopt;
        return bytes_.subspan(offset, n);
    }
    // Copies sizeof(out) bytes at offset into an array of byte-sized fields
    // (text, reserved bytes); false, leaving out untouched, when they do not fit.
    template <class Array>
    bool copy(size_t offset, Array& out) const {
        static_assert(std::is_array_v<Array> && sizeof(std::remove_all_extents_t<Array>) == 1);
        if (!has(offset, sizeof out)) return false;
        std::memcpy(&out, bytes_.data() + offset, sizeof out);
        return true;
    }

    // The record whose field list starts at offset; none when its bytes do
    // not all lie inside the span.
    template <class Record>
    std::optional<Record> record(size_t offset) const {
        if (!has(offset, diskBytes<Record>())) return std::nullopt;
        Record out;
        decodeFields(bytes_.data() + offset, out);
        return out;
    }

    // One member of the record that starts at recordOffset, at the place its
    // record's field list gives it (&TBlockHeader::ItemCount); none when its
    // bytes do not all lie inside the span. Reads only the member's bytes.
    template <auto Member>
    std::optional<typename MemberOf<Member>::Type> field(size_t recordOffset = 0) const {
        static_assert(!std::is_array_v<typename MemberOf<Member>::Type>, "arrays: element() or fieldBytes()");
        return record<typename MemberOf<Member>::Type>(recordOffset + kFieldOffset<Member>);
    }
    // Element i of an array member; none past the array's end or the span's.
    template <auto Member>
    std::optional<ElementOf<Member>> element(size_t i, size_t recordOffset = 0) const {
        static_assert(!std::is_array_v<ElementOf<Member>>, "arrays of text: fieldBytes()");
        if (i >= std::extent_v<typename MemberOf<Member>::Type>) return std::nullopt;
        return record<ElementOf<Member>>(recordOffset + kFieldOffset<Member> + kElementBytes<Member> * i);
    }
    // A member's bytes as they stand on disk (text, tables).
    template <auto Member>
    std::optional<std::span<const uint8_t>> fieldBytes(size_t recordOffset = 0) const {
        return bytes(recordOffset + kFieldOffset<Member>, kFieldBytes<Member>);
    }

private:
    std::span<const uint8_t> bytes_;
};

// Writes one member of the record that starts at recordOffset, at the place
// its record's field list gives it; false, writing nothing, when its bytes do
// not all lie inside the span.
template <auto Member>
bool writeField(std::span<uint8_t> bytes, const typename MemberOf<Member>::Type& value, size_t recordOffset = 0) {
    const size_t at = recordOffset + kFieldOffset<Member>;
    if (!ByteReader(bytes).has(at, kFieldBytes<Member>)) return false;
    encodeFields(bytes.data() + at, value);
    return true;
}

}  // namespace records
