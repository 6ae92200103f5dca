// The recorder's fields at the start of a stored picture. A picture record is
// a whole JPEG stream (FF D8 first) in whole sectors; its first 64 bytes carry
// length, time, size and flags, and records of RecordFormat 3 (four pictures
// in one record) carry the picture selection right behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/FieldList.h"
#include "storage/records/RecTime.h"

namespace records {

inline constexpr uint32_t kPictureFieldBytes = 64;
inline constexpr uint32_t kMaxPictureRecordBytes = 82944;  // 162 sectors
// Bits of TPictureRecord::Flags.
inline constexpr uint8_t kFieldPictureFlag = 0x01;  // set: 240/288-line pictures (PictureModeFlag 0)
inline constexpr uint8_t kPictureRateTableFlag = 0x10;

// What a record's first sector says of the record: it begins no picture
// record, or it does but claims a length no record has (0, or past the
// largest picture), or it is a picture record of that length.
enum class RecordHead { NoPicture, ImpossibleLength, Picture };
inline RecordHead recordHead(std::span<const uint8_t> firstSector, uint32_t& lengthBytes) {
    const ByteReader head(firstSector);
    if (head.u8(0) != 0xFF || head.u8(1) != 0xD8) return RecordHead::NoPicture;
    const std::optional<uint32_t> length = head.u32le(8);
    if (!length || *length == 0 || *length > kMaxPictureRecordBytes) return RecordHead::ImpossibleLength;
    lengthBytes = *length;
    return RecordHead::Picture;
}

}  // namespace records

struct TPictureRecord {
    uint8_t Soi[2];  // FF D8
    uint8_t Reserved2[4];
    // Byte 6: exclusive OR of bytes 12..19; byte 7: exclusive OR of bytes 64
    // to the end of the record.
    uint8_t CheckBytes[2];
    uint32_t Length;  // bytes of the record, 1..82944
    TRecTime Time;
    uint8_t Reserved20[4];
    uint32_t RecordingKey;  // the same in the first pictures of all blocks of one recording
    uint8_t Reserved28[3];
    uint8_t PictureRateIndex;
    uint8_t Reserved32[2];
    uint8_t Flags;
    uint8_t Reserved35;
    uint16_t Width;
    uint16_t Height;
    // The zero-terminated channel title that pictures of 5802 disks carry
    // begins here.
    char ChannelTitle[4];
    uint8_t AudioRateCode;
    uint8_t AudioChannelCode;  // 2 = stereo
    uint8_t Reserved46[18];

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TPictureRecord::Soi, 0);
        f(&TPictureRecord::Reserved2, 2);
        f(&TPictureRecord::CheckBytes, 6);
        f(&TPictureRecord::Length, 8);
        f(&TPictureRecord::Time, 12);
        f(&TPictureRecord::Reserved20, 20);
        f(&TPictureRecord::RecordingKey, 24);
        f(&TPictureRecord::Reserved28, 28);
        f(&TPictureRecord::PictureRateIndex, 31);
        f(&TPictureRecord::Reserved32, 32);
        f(&TPictureRecord::Flags, 34);
        f(&TPictureRecord::Reserved35, 35);
        f(&TPictureRecord::Width, 36);
        f(&TPictureRecord::Height, 38);
        f(&TPictureRecord::ChannelTitle, 40);
        f(&TPictureRecord::AudioRateCode, 44);
        f(&TPictureRecord::AudioChannelCode, 45);
        f(&TPictureRecord::Reserved46, 46);
    }
    // The fields only; the JPEG data behind them is not looked at.
    static std::optional<TPictureRecord> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TPictureRecord>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TPictureRecord) == records::kPictureFieldBytes);
static_assert(records::fieldsTile<TPictureRecord>(records::kPictureFieldBytes));

// Bytes 64..91 of a record of RecordFormat 3. Copying entry k of
// PictureSelectTable into PictureSelect makes the decoder deliver picture k.
// Records of other formats hold JPEG data there, so these bytes are read and
// written only for format 3. read() and write() take the whole record.
struct TPictureSelectFields {
    static constexpr size_t kRecordOffset = 64;
    static constexpr size_t kBytes = 28;

    uint8_t Reserved64[4];
    uint32_t PictureSelect;
    uint8_t Reserved72[4];
    uint32_t PictureSelectTable[4];

    // Offsets from kRecordOffset.
    template <class F>
    static constexpr void fields(F&& f) {
        f(&TPictureSelectFields::Reserved64, 0);
        f(&TPictureSelectFields::PictureSelect, 4);
        f(&TPictureSelectFields::Reserved72, 8);
        f(&TPictureSelectFields::PictureSelectTable, 12);
    }
    // None when the record ends before these fields do.
    static std::optional<TPictureSelectFields> read(std::span<const uint8_t> record) {
        return records::ByteReader(record).record<TPictureSelectFields>(kRecordOffset);
    }
    void write(uint8_t* record) const { records::encodeFields(record + kRecordOffset, *this); }
};
static_assert(sizeof(TPictureSelectFields) == TPictureSelectFields::kBytes);
static_assert(records::fieldsTile<TPictureSelectFields>(TPictureSelectFields::kBytes));

namespace records {

// The date and time words of a picture record's Time; none for a record too
// short to hold them.
struct PictureTimeWords {
    uint32_t dateHalf = 0;
    uint32_t timeHalf = 0;
};
inline std::optional<PictureTimeWords> pictureTimeWords(std::span<const uint8_t> record) {
    const ByteReader reader(record);
    const std::optional<uint32_t> date = reader.u32le(offsetof(TPictureRecord, Time));
    const std::optional<uint32_t> time = reader.u32le(offsetof(TPictureRecord, Time) + 4);
    if (!date || !time) return std::nullopt;
    return PictureTimeWords{*date, *time};
}

}  // namespace records
