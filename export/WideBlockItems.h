// The item tables of a wide-format recording as the export worker walks
// them: each block header lists its items with the camera that took each,
// whether it is a picture or an audio record, its place in the block and
// its time. The headers are read through the worker's own disk tool into a
// header of its own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "export/ExporterFrame.h"
#include "storage/MemoryStream.h"
#include "storage/records/BlockRecords.h"

class TNoxTool;

namespace exporting {

// The kind byte of an item that is an audio record rather than a picture.
inline constexpr uint8_t kWideAudioItem = 1;

class WideBlockItems final : public UnitItems {
public:
    // Units are sector offsets from the entry's first sector.
    WideBlockItems(TNoxTool& nox, int disk, uint32_t entryFirstSector);

    // The header of the unit; one that cannot be read, or lists more items
    // than a wide header holds, lists none.
    void readHeader(int64_t unit);
    uint32_t itemCount() const override;
    // The entry's first sector, the unit and the item's signed offset, in
    // the 32 bits of a sector address.
    uint32_t sectorOf(int64_t unit, uint32_t item) const override;
    // Item k of the header read last; all zero beyond its count.
    TWidePictureItem item(uint32_t k) const;

    // True when a header of the units from first to last (inclusive) lists an
    // audio record of the camera (0-based). Reads the headers aside, leaving
    // the one read last in place.
    bool anyAudioRecordOf(int channel, int64_t firstUnit, int64_t lastUnit);

    // The audio record at the sector: its byte count, -1 when it cannot be
    // read, and its stamp. The bytes lie at audioBytes.
    int readAudioRecord(uint32_t sector, uint32_t& stamp);
    std::span<const uint8_t> audioBytes(size_t n) const;

private:
    using Header = std::array<uint8_t, records::kBlockHeaderBytes>;
    void read(Header& header, int64_t unit);
    static uint32_t countOf(const Header& header);
    static TWidePictureItem itemOf(const Header& header, uint32_t k);

    TNoxTool& nox_;
    int disk_;
    uint32_t entryFirstSector_;
    Header header_{};
    MemoryStream audio_;
};

}  // namespace exporting
