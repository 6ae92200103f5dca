// The recorder's fields at the start of a stored picture. A picture record is
// a whole JPEG stream (FF D8 first) in whole sectors; its first 64 bytes carry
// length, time, size and flags, and records of RecordFormat 3 (four pictures
// in one record) carry the picture selection right behind them.
#pragma once

#include <algorithm>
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
// True when the bytes begin a JPEG stream, as every picture record does.
inline bool beginsPicture(std::span<const uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}
inline RecordHead recordHead(std::span<const uint8_t> firstSector, uint32_t& lengthBytes) {
    const ByteReader head(firstSector);
    if (!beginsPicture(firstSector)) return RecordHead::NoPicture;
    const std::optional<uint32_t> length = head.u32le(8);
    if (!length || *length == 0 || *length > kMaxPictureRecordBytes) return RecordHead::ImpossibleLength;
    lengthBytes = *length;
    return RecordHead::Picture;
}

}  // namespace records

struct TPictureRecord {
    uint8_t Soi[2];  // FF D8
    uint8_t Reserved2[4];
    uint8_t TimeCheck;  // exclusive OR of the bytes of Time
    uint8_t DataCheck;  // exclusive OR of the bytes behind the fields, to the end of the record
    uint32_t Length;  // bytes of the record, 1..82944
    TRecTime Time;
    // On wide disks a running number that the pictures and audio records of
    // one recording share, by which the export matches sound to pictures.
    uint32_t Stamp;
    uint32_t RecordingKey;  // the same in the first pictures of all blocks of one recording
    uint8_t Reserved28[3];
    uint8_t PictureRateIndex;
    uint8_t Reserved32[2];
    uint8_t Flags;
    uint8_t VehicleSignals;  // in-vehicle recorders: the signal bits at the picture's time
    uint16_t Width;
    uint16_t Height;
    // The zero-terminated channel title that pictures of 5802 disks carry
    // begins here.
    char ChannelTitle[4];
    uint8_t AudioRateCode;
    uint8_t AudioChannelCode;  // 2 = stereo
    uint8_t Reserved46[2];
    // The cameras' arrangement in a split picture (RecordFormat 4), in the
    // codes of a block's BlockChannelLayout.
    uint8_t SplitLayout;
    uint8_t Reserved49[15];

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TPictureRecord::Soi, 0);
        f(&TPictureRecord::Reserved2, 2);
        f(&TPictureRecord::TimeCheck, 6);
        f(&TPictureRecord::DataCheck, 7);
        f(&TPictureRecord::Length, 8);
        f(&TPictureRecord::Time, 12);
        f(&TPictureRecord::Stamp, 20);
        f(&TPictureRecord::RecordingKey, 24);
        f(&TPictureRecord::Reserved28, 28);
        f(&TPictureRecord::PictureRateIndex, 31);
        f(&TPictureRecord::Reserved32, 32);
        f(&TPictureRecord::Flags, 34);
        f(&TPictureRecord::VehicleSignals, 35);
        f(&TPictureRecord::Width, 36);
        f(&TPictureRecord::Height, 38);
        f(&TPictureRecord::ChannelTitle, 40);
        f(&TPictureRecord::AudioRateCode, 44);
        f(&TPictureRecord::AudioChannelCode, 45);
        f(&TPictureRecord::Reserved46, 46);
        f(&TPictureRecord::SplitLayout, 48);
        f(&TPictureRecord::Reserved49, 49);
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

    uint8_t Reserved64[2];
    uint8_t SegmentMarker[2];  // FF E1: the selection segment, from which the pictures' starts count
    uint32_t PictureSelect;
    uint8_t Reserved72[4];
    uint32_t PictureSelectTable[4];

    // Offsets from kRecordOffset.
    template <class F>
    static constexpr void fields(F&& f) {
        f(&TPictureSelectFields::Reserved64, 0);
        f(&TPictureSelectFields::SegmentMarker, 2);
        f(&TPictureSelectFields::PictureSelect, 4);
        f(&TPictureSelectFields::Reserved72, 8);
        f(&TPictureSelectFields::PictureSelectTable, 12);
    }
    // None when the record ends before these fields do.
    static std::optional<TPictureSelectFields> read(std::span<const uint8_t> record) {
        return records::ByteReader(record).record<TPictureSelectFields>(kRecordOffset);
    }
    void write(uint8_t* record) const { records::encodeFields(record + kRecordOffset, *this); }

    // Where picture k (2..4) begins in the record: the first two bytes of its
    // table entry, high byte first, counted from the selection segment's
    // marker; none when the record ends before those two bytes.
    static std::optional<size_t> pictureStart(std::span<const uint8_t> record, int k) {
        if (k < 2 || k > 4) return std::nullopt;
        const size_t entry = kRecordOffset + records::kFieldOffset<&TPictureSelectFields::PictureSelectTable> +
                             records::kElementBytes<&TPictureSelectFields::PictureSelectTable> * size_t(k - 1);
        const std::optional<std::span<const uint8_t>> start = records::ByteReader(record).bytes(entry, 2);
        if (!start) return std::nullopt;
        return kRecordOffset + records::kFieldOffset<&TPictureSelectFields::SegmentMarker> +
               (size_t((*start)[0]) << 8 | (*start)[1]);
    }
};
static_assert(sizeof(TPictureSelectFields) == TPictureSelectFields::kBytes);
static_assert(records::fieldsTile<TPictureSelectFields>(TPictureSelectFields::kBytes));

namespace records {

// The title a 5802 picture carries: the bytes from ChannelTitle to the end of
// the fields, cut short where the record ends; empty when it ends before the title.
inline std::span<const uint8_t> channelTitleBytes(std::span<const uint8_t> record) {
    constexpr size_t kFirst = kFieldOffset<&TPictureRecord::ChannelTitle>;
    if (record.size() <= kFirst) return {};
    return record.subspan(kFirst, std::min<size_t>(kPictureFieldBytes, record.size()) - kFirst);
}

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
