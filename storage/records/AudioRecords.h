// The first sector of recorded sound: a block's audio part (default disks,
// recording files, 5802 streams) and a wide disk's audio record. The sound
// itself follows from the next sector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/FieldList.h"

struct TAudioPartHead {
    uint8_t Reserved0[8];
    uint32_t DataSectors;  // the sectors of sound behind this one
    uint8_t Reserved12[500];

    static constexpr size_t kBytes = 512;

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TAudioPartHead::Reserved0, 0);
        f(&TAudioPartHead::DataSectors, 8);
        f(&TAudioPartHead::Reserved12, 12);
    }
    static std::optional<TAudioPartHead> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TAudioPartHead>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TAudioPartHead) == TAudioPartHead::kBytes);
static_assert(records::fieldsTile<TAudioPartHead>(TAudioPartHead::kBytes));

struct TAudioRecordHead {
    uint8_t Reserved0[8];
    uint32_t LengthBytes;  // the bytes of sound behind this sector
    uint8_t Reserved12[8];
    uint32_t Stamp;  // as TPictureRecord::Stamp: shared by the pictures and sound of one recording
    uint8_t Reserved24[488];

    static constexpr size_t kBytes = 512;

    template <class F>
    static constexpr void fields(F&& f) {
        f(&TAudioRecordHead::Reserved0, 0);
        f(&TAudioRecordHead::LengthBytes, 8);
        f(&TAudioRecordHead::Reserved12, 12);
        f(&TAudioRecordHead::Stamp, 20);
        f(&TAudioRecordHead::Reserved24, 24);
    }
    static std::optional<TAudioRecordHead> read(std::span<const uint8_t> bytes) {
        return records::ByteReader(bytes).record<TAudioRecordHead>(0);
    }
    void write(uint8_t* p) const { records::encodeFields(p, *this); }
};
static_assert(sizeof(TAudioRecordHead) == TAudioRecordHead::kBytes);
static_assert(records::fieldsTile<TAudioRecordHead>(TAudioRecordHead::kBytes));
