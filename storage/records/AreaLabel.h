// Sector 0 of an area-label disk: the recorder's label sits inside an
// ordinary master boot record, whose partition table says where area 2 lies.
// The area-2 label sector carries its tag and index offset at the same places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "storage/records/Le.h"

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

    static TAreaLabel read(const uint8_t* sector) {
        TAreaLabel label;
        std::memcpy(label.BootCode, sector, sizeof label.BootCode);
        std::memcpy(label.FormatTag, sector + 256, sizeof label.FormatTag);
        std::memcpy(label.Reserved265, sector + 265, sizeof label.Reserved265);
        label.Area1Base = records::le32(sector + 276);
        label.IndexSector = records::le32(sector + 280);
        std::memcpy(label.Reserved284, sector + 284, sizeof label.Reserved284);
        for (int i = 0; i < 4; ++i) {
            const uint8_t* p = sector + 446 + 16 * i;
            TPartitionEntry& e = label.Partitions[i];
            e.Status = p[0];
            std::memcpy(e.FirstChs, p + 1, 3);
            e.Type = p[4];
            std::memcpy(e.LastChs, p + 5, 3);
            e.FirstSector = records::le32(p + 8);
            e.SectorCount = records::le32(p + 12);
        }
        std::memcpy(label.BootSignature, sector + 510, 2);
        return label;
    }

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
static_assert(sizeof(TAreaLabel) == 512);
static_assert(offsetof(TAreaLabel, FormatTag) == 256);
static_assert(offsetof(TAreaLabel, Area1Base) == 276);
static_assert(offsetof(TAreaLabel, IndexSector) == 280);
static_assert(offsetof(TAreaLabel, Partitions) == 446);
