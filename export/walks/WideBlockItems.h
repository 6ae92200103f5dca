// The item tables of a wide-format recording as the export worker walks
// them: each block header lists its items with the camera that took each,
// whether it is a picture or an audio record, its place in the block and
// its time. The headers are read through the worker's own reader into a
// header of its own, from a wide-format disk or from a recording file of
// the NVR kind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "export/run/RangeWalk.h"
#include "storage/records/BlockRecords.h"

namespace exporting {

class WideBlockItems final : public UnitItems {
public:
    // Units are the reader's: sector offsets from the entry's first sector,
    // or from the start of the file.
    explicit WideBlockItems(ExportReader& reader) : reader_(reader) {}

    // The header of the unit; one that cannot be read, or lists more items
    // than a wide header holds, lists none.
    void readHeader(int64_t unit);
    uint32_t itemCount() const override;
    // The unit's first sector and the item's signed offset, in the 32 bits
    // of a sector address.
    uint32_t sectorOf(int64_t unit, uint32_t item) const override;
    // Item k of the header read last; all zero beyond its count.
    TWidePictureItem item(uint32_t k) const;
    // Item k is a picture of the camera (1 to 8), which an export of that
    // camera takes.
    bool isPictureOf(uint32_t k, int selChannel) const;

    // The time value of the next picture after item k of item k's camera
    // in the header read last; none when the header lists no more.
    std::optional<int32_t> nextTimeOfCamera(uint32_t k) const;

    // The audio record of the walked item, whose bytes then lie at
    // audioBytes. A record that cannot be read, or that claims no sound
    // where its block left it room before the next item (an imager's zeros
    // read so), is lost.
    struct AudioRecord {
        int bytes = 0;  // of sound, one a sample
        uint32_t stamp = 0;
        bool lost = false;
        // Of a lost record: the samples it could have held, in the sectors
        // its block gave it behind its own first one; 0 where that is not known.
        int64_t mostSamples = 0;
    };
    AudioRecord readAudioRecord(const WalkItem& item);
    std::span<const uint8_t> audioBytes(size_t n) const { return reader_.audioBytes(n); }

private:
    using Header = std::array<uint8_t, records::kBlockHeaderBytes>;
    // The sectors from item k's first to the next item's, where the next
    // lies after it; 0 where that is not known.
    uint32_t roomOf(int64_t unit, uint32_t k) const;
    static uint32_t countOf(const Header& header);
    static TWidePictureItem itemOf(const Header& header, uint32_t k);

    ExportReader& reader_;
    Header header_{};
};

}  // namespace exporting
