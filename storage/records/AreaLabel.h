// Sector 0 of an area-label disk: the recorder's label sits inside an
// ordinary master boot record, whose partition table says where area 2 lies.
// The area-2 label sector carries its tag and index offset at the same places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "storage/records/ByteReader.h"
#include "storage/records/Le.h"

// Reads and writes sector 0 of an area-label disk as TAreaLabel, one field at a time at fixed byte
// offsets, with a partition table of four TPartitionEntry records inside it. read takes bytes
// through ByteReader and write stores them with memcpy and putLe32, both little-endian and at the
// same offsets. The static_asserts tie the packed struct layout to those offsets.
struct __attribute__((packed)) TPartitionEntry {
    uint8_t Status;
    uint8_t FirstChs[3];
    uint8_t Type;
    uint8_t LastChs[3];
    uint32_t FirstSector;
    uint32_t SectorCount;
};
static_assert(sizeof(TPartitionEntry) == 16);

struct __attribute__((packed)) TAreaLabel {
    uint8_t BootCode[256];
    char FormatTag[9];
    uint8_t Reserved265[11];
    uint32_t Area1Base;
    uint32_t IndexSector;
    uint8_t Reserved284[162];
    TPartitionEntry Partitions[4];
    uint8_t BootSignature[2];

    static constexpr uint8_t kArea2PartitionType = 0x0C;

    static constexpr size_t kBytes = 512;

    static std::optional<TAreaLabel> read(std::span<const uint8_t> sector) {
        const records::ByteReader r(sector);
        // This one length check covers every later read, so each dereference below stays inside
        // the 512 bytes; a shorter span yields none.
        if (!r.has(0, kBytes)) return std::nullopt;
        TAreaLabel label;
        r.copy(0, label.BootCode);
        r.copy(256, label.FormatTag);
        r.copy(265, label.Reserved265);
        label.Area1Base = *r.u32le(276);
        label.IndexSector = *r.u32le(280);
        r.copy(284, label.Reserved284);
        for (size_t i = 0; i < 4; ++i) {
            // Entry i starts 16 bytes after entry i-1, so entry 3 starts at 494 and ends at 510,
            // where BootSignature begins.
            const size_t at = 446 + 16 * i;
            TPartitionEntry& e = label.Partitions[i];
            e.Status = *r.u8(at);
            r.copy(at + 1, e.FirstChs);
            e.Type = *r.u8(at + 4);
            r.copy(at + 5, e.LastChs);
            e.FirstSector = *r.u32le(at + 8);
            e.SectorCount = *r.u32le(at + 12);
        }
        r.copy(510, label.BootSignature);
        return label;
    }

    // sector must hold 512 writable bytes; the pieces (446 bytes of fields, 64 of partitions, 2 of
    // signature) cover every byte from 0 to 511.
    void write(uint8_t* sector) const {
        std::memcpy(sector, BootCode, sizeof BootCode);
        std::memcpy(sector + 256, FormatTag, sizeof FormatTag);
        std::memcpy(sector + 265, Reserved265, sizeof Reserved265);
        records::putLe32(sector + 276, Area1Base);
        records::putLe32(sector + 280, IndexSector);
        std::memcpy(sector + 284, Reserved284, sizeof Reserved284);
        for (int i = 0; i < 4; ++i) {
            uint8_t* p = sector + 446 + 16 * i;
            const TPartitionEntry& e = Partitions[i];
            p[0] = e.Status;
            std::memcpy(p + 1, e.FirstChs, 3);
            p[4] = e.Type;
            std::memcpy(p + 5, e.LastChs, 3);
            records::putLe32(p + 8, e.FirstSector);
            records::putLe32(p + 12, e.SectorCount);
        }
        std::memcpy(sector + 510, BootSignature, 2);
    }
};
// If a field is added or resized, the build fails here instead of shifting the offsets that read
// and write use.
static_assert(sizeof(TAreaLabel) == TAreaLabel::kBytes);
static_assert(offsetof(TAreaLabel, FormatTag) == 256);
static_assert(offsetof(TAreaLabel, Area1Base) == 276);
static_assert(offsetof(TAreaLabel, IndexSector) == 280);
static_assert(offsetof(TAreaLabel, Partitions) == 446);
