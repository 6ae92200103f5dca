// The recorder's fields at the start of a stored picture. A picture record is
// a whole JPEG stream (FF D8 first) in whole sectors; its first 64 bytes carry
// length, time, size and flags, and records of RecordFormat 3 (four pictures
// in one record) carry the picture selection right behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/Le.h"
#include "storage/records/RecTime.h"

namespace records {

inline constexpr uint32_t kPictureFieldBytes = 64;
inline constexpr uint32_t kMaxPictureRecordBytes = 82944;  // 162 sectors
// Bits of TPictureRecord::Flags.
inline constexpr uint8_t kFieldPictureFlag = 0x01;  // set: 240/288-line pictures (PictureModeFlag 0)
inline constexpr uint8_t kPictureRateTableFlag = 0x10;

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

    // The fields only; the JPEG data behind them is not looked at.
    static std::optional<TPictureRecord> read(std::span<const uint8_t> bytes) {
        const records::ByteReader r(bytes);
        if (!r.has(0, records::kPictureFieldBytes)) return std::nullopt;
        TPictureRecord picture;
        r.copy(0, picture.Soi);
        r.copy(2, picture.Reserved2);
        r.copy(6, picture.CheckBytes);
        picture.Length = *r.u32le(8);
        picture.Time = *TRecTime::read(bytes.subspan(12));
        r.copy(20, picture.Reserved20);
        picture.RecordingKey = *r.u32le(24);
        r.copy(28, picture.Reserved28);
        picture.PictureRateIndex = *r.u8(31);
        r.copy(32, picture.Reserved32);
        picture.Flags = *r.u8(34);
        picture.Reserved35 = *r.u8(35);
        picture.Width = *r.u16le(36);
        picture.Height = *r.u16le(38);
        r.copy(40, picture.ChannelTitle);
        picture.AudioRateCode = *r.u8(44);
        picture.AudioChannelCode = *r.u8(45);
        r.copy(46, picture.Reserved46);
        return picture;
    }
    void write(uint8_t* p) const {
        std::memcpy(p, Soi, sizeof Soi);
        std::memcpy(p + 2, Reserved2, sizeof Reserved2);
        std::memcpy(p + 6, CheckBytes, sizeof CheckBytes);
        records::putLe32(p + 8, Length);
        Time.write(p + 12);
        std::memcpy(p + 20, Reserved20, sizeof Reserved20);
        records::putLe32(p + 24, RecordingKey);
        std::memcpy(p + 28, Reserved28, sizeof Reserved28);
        p[31] = PictureRateIndex;
        std::memcpy(p + 32, Reserved32, sizeof Reserved32);
        p[34] = Flags;
        p[35] = Reserved35;
        records::putLe16(p + 36, Width);
        records::putLe16(p + 38, Height);
        std::memcpy(p + 40, ChannelTitle, sizeof ChannelTitle);
        p[44] = AudioRateCode;
        p[45] = AudioChannelCode;
        std::memcpy(p + 46, Reserved46, sizeof Reserved46);
    }
};
static_assert(sizeof(TPictureRecord) == records::kPictureFieldBytes);
static_assert(offsetof(TPictureRecord, CheckBytes) == 6);
static_assert(offsetof(TPictureRecord, Length) == 8);
static_assert(offsetof(TPictureRecord, Time) == 12);
static_assert(offsetof(TPictureRecord, RecordingKey) == 24);
static_assert(offsetof(TPictureRecord, PictureRateIndex) == 31);
static_assert(offsetof(TPictureRecord, Flags) == 34);
static_assert(offsetof(TPictureRecord, Width) == 36);
static_assert(offsetof(TPictureRecord, Height) == 38);
static_assert(offsetof(TPictureRecord, ChannelTitle) == 40);
static_assert(offsetof(TPictureRecord, AudioRateCode) == 44);
static_assert(offsetof(TPictureRecord, AudioChannelCode) == 45);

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

    // None when the record ends before these fields do.
    static std::optional<TPictureSelectFields> read(std::span<const uint8_t> record) {
        const records::ByteReader r(record);
        if (!r.has(kRecordOffset, kBytes)) return std::nullopt;
        TPictureSelectFields f;
        r.copy(kRecordOffset, f.Reserved64);
        f.PictureSelect = *r.u32le(kRecordOffset + 4);
        r.copy(kRecordOffset + 8, f.Reserved72);
        for (size_t k = 0; k < 4; ++k) f.PictureSelectTable[k] = *r.u32le(kRecordOffset + 12 + 4 * k);
        return f;
    }
    void write(uint8_t* record) const {
        uint8_t* p = record + kRecordOffset;
        std::memcpy(p, Reserved64, sizeof Reserved64);
        records::putLe32(p + 4, PictureSelect);
        std::memcpy(p + 8, Reserved72, sizeof Reserved72);
        for (int k = 0; k < 4; ++k) records::putLe32(p + 12 + 4 * k, PictureSelectTable[k]);
    }
};
static_assert(sizeof(TPictureSelectFields) == TPictureSelectFields::kBytes);
static_assert(TPictureSelectFields::kRecordOffset + offsetof(TPictureSelectFields, PictureSelect) == 68);
static_assert(TPictureSelectFields::kRecordOffset + offsetof(TPictureSelectFields, PictureSelectTable) == 76);
