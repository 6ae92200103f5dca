// One list of fields per on-disk record serves both directions. A record
// names each member with its byte offset once:
//
//     template <class F> static constexpr void fields(F&& f) {
//         f(&TRecord::Length, 8);
//         ...
//     }
//
// and decodeFields()/encodeFields() walk that list: integers as explicit
// little-endian values of their own width, byte arrays (text, reserved bytes)
// as they stand, arrays of integers or records element by element, and nested
// records through their own list. Every step is a template over the member
// type, so the walk inlines to the same loads and stores as hand-written code.
// fieldsTile() checks at compile time that the list covers the record's
// bytes end to end, so a mistyped offset does not build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "storage/records/Le.h"

namespace records {

template <class T>
constexpr bool kIsByteArray = std::is_array_v<T> && sizeof(std::remove_all_extents_t<T>) == 1;

template <class Record, class Member>
using MemberType = std::remove_cvref_t<decltype(std::declval<Record&>().*std::declval<Member>())>;

// The bytes a value of type T takes on disk.
template <class T>
constexpr size_t diskBytes() {
    if constexpr (std::is_integral_v<T> || kIsByteArray<T>) {
        return sizeof(T);
    } else if constexpr (std::is_array_v<T>) {
        return std::extent_v<T> * diskBytes<std::remove_extent_t<T>>();
    } else {
        size_t end = 0;
        T::fields([&end](auto member, size_t offset) {
            const size_t fieldEnd = offset + diskBytes<MemberType<T, decltype(member)>>();
            if (fieldEnd > end) end = fieldEnd;
        });
        return end;
    }
}

// True when the fields of Record follow one another from byte 0 without gap
// or overlap and end at byte `bytes`.
template <class Record>
constexpr bool fieldsTile(size_t bytes) {
    size_t next = 0;
    bool inOrder = true;
    Record::fields([&](auto member, size_t offset) {
        inOrder = inOrder && offset == next;
        next = offset + diskBytes<MemberType<Record, decltype(member)>>();
    });
    return inOrder && next == bytes;
}

// The record a member pointer belongs to and the member's type.
template <auto Member>
struct MemberOf;
template <class R, class M, M R::*P>
struct MemberOf<P> {
    using Record = R;
    using Type = M;
};

// The byte offset at which the record's field list puts the member; SIZE_MAX
// when the list does not name it.
template <class Record, class Member>
constexpr size_t fieldOffset(Member Record::*member) {
    size_t found = SIZE_MAX;
    Record::fields([&](auto listed, size_t offset) {
        if constexpr (std::is_same_v<decltype(listed), Member Record::*>) {
            if (listed == member) found = offset;
        }
    });
    return found;
}

// The offset of a member, from its record's field list: the one place it is written.
template <auto Member>
inline constexpr size_t kFieldOffset = [] {
    constexpr size_t offset = fieldOffset(Member);
    static_assert(offset != SIZE_MAX, "the record's field list does not name this member");
    return offset;
}();

// The bytes a member takes on disk.
template <auto Member>
inline constexpr size_t kFieldBytes = diskBytes<typename MemberOf<Member>::Type>();

// The element type of an array member and the bytes one element takes.
template <auto Member>
using ElementOf = std::remove_extent_t<typename MemberOf<Member>::Type>;
template <auto Member>
inline constexpr size_t kElementBytes = diskBytes<ElementOf<Member>>();

// Reads a value of type T from p, which must hold diskBytes<T>() bytes.
template <class T>
inline void decodeFields(const uint8_t* p, T& value) {
    if constexpr (kIsByteArray<T>) {
        std::memcpy(&value, p, sizeof value);
    } else if constexpr (std::is_array_v<T>) {
        constexpr size_t stride = diskBytes<std::remove_extent_t<T>>();
        for (size_t i = 0; i < std::extent_v<T>; ++i) decodeFields(p + stride * i, value[i]);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1) value = static_cast<T>(p[0]);
        else if constexpr (sizeof(T) == 2) value = static_cast<T>(le16(p));
        else if constexpr (sizeof(T) == 4) value = static_cast<T>(le32(p));
        else value = static_cast<T>(le64(p));
    } else {
        T::fields([p, &value](auto member, size_t offset) { decodeFields(p + offset, value.*member); });
    }
}

// Writes a value of type T to p, which must hold diskBytes<T>() bytes.
template <class T>
inline void encodeFields(uint8_t* p, const T& value) {
    if constexpr (kIsByteArray<T>) {
        std::memcpy(p, &value, sizeof value);
    } else if constexpr (std::is_array_v<T>) {
        constexpr size_t stride = diskBytes<std::remove_extent_t<T>>();
        for (size_t i = 0; i < std::extent_v<T>; ++i) encodeFields(p + stride * i, value[i]);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1) p[0] = static_cast<uint8_t>(value);
        else if constexpr (sizeof(T) == 2) putLe16(p, static_cast<uint16_t>(value));
        else if constexpr (sizeof(T) == 4) putLe32(p, static_cast<uint32_t>(value));
        else putLe64(p, static_cast<uint64_t>(value));
    } else {
        T::fields([p, &value](auto member, size_t offset) { encodeFields(p + offset, value.*member); });
    }
}

}  // namespace records
