// The recorder's fields at the start of a stored picture. A picture record is
// a whole JPEG stream (FF D8 first) in whole sectors; its first 64 bytes carry
// length, time, size and flags, and records of RecordFormat 3 (four pictures
// in one record) carry the picture selection right behind them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

    static TPictureRecord read(const uint8_t* p) {
        TPictureRecord r;
        std::memcpy(r.Soi, p, sizeof r.Soi);
        std::memcpy(r.Reserved2, p + 2, sizeof r.Reserved2);
        std::memcpy(r.CheckBytes, p + 6, sizeof r.CheckBytes);
        r.Length = records::le32(p + 8);
        r.Time = TRecTime::read(p + 12);
        std::memcpy(r.Reserved20, p + 20, sizeof r.Reserved20);
        r.RecordingKey = records::le32(p + 24);
        std::memcpy(r.Reserved28, p + 28, sizeof r.Reserved28);
        r.PictureRateIndex = p[31];
        std::memcpy(r.Reserved32, p + 32, sizeof r.Reserved32);
        r.Flags = p[34];
        r.Reserved35 = p[35];
        r.Width = records::le16(p + 36);
        r.Height = records::le16(p + 38);
        std::memcpy(r.ChannelTitle, p + 40, sizeof r.ChannelTitle);
        r.AudioRateCode = p[44];
        r.AudioChannelCode = p[45];
        std::memcpy(r.Reserved46, p + 46, sizeof r.Reserved46);
        return r;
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
// written only for format 3. read() and write() take the record's first byte.
struct TPictureSelectFields {
    static constexpr size_t kRecordOffset = 64;

    uint8_t Reserved64[4];
    uint32_t PictureSelect;
    uint8_t Reserved72[4];
    uint32_t PictureSelectTable[4];

    static TPictureSelectFields read(const uint8_t* record) {
        const uint8_t* p = record + kRecordOffset;
        TPictureSelectFields f;
        std::memcpy(f.Reserved64, p, sizeof f.Reserved64);
        f.PictureSelect = records::le32(p + 4);
        std::memcpy(f.Reserved72, p + 8, sizeof f.Reserved72);
        for (int k = 0; k < 4; ++k) f.PictureSelectTable[k] = records::le32(p + 12 + 4 * k);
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
static_assert(sizeof(TPictureSelectFields) == 28);
static_assert(TPictureSelectFields::kRecordOffset + offsetof(TPictureSelectFields, PictureSelect) == 68);
static_assert(TPictureSelectFields::kRecordOffset + offsetof(TPictureSelectFields, PictureSelectTable) == 76);
