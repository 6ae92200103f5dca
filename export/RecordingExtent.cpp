#include "export/RecordingExtent.h"

#include <array>
#include <optional>

#include "export/ExportReader.h"
#include "storage/RecorderMoments.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

constexpr int64_t kUnitSectors = records::kBlockSectors;
// 128 MB without a block: more than any damaged stretch of a disk that still
// holds a recording behind it, and few enough reads to end an all-zero claim
// of terabytes at once.
constexpr int kLostRunEnd = 64;

// What marks the blocks of one recording.
struct UnitMark {
    std::optional<uint32_t> key;  // of the first picture, when the first item is a picture record
    std::optional<MomentSeconds> start;
    uint8_t format = 0;
};

class UnitJudge {
public:
    UnitJudge(ExportReader& reader, bool wideBlocks) : reader_(reader), wideBlocks_(wideBlocks) {}

    // The unit's mark; none when its header cannot be read or lists no items.
    std::optional<UnitMark> markOf(int64_t unit) {
        if (!reader_.readSectors(header_, reader_.unitSector(unit))) return std::nullopt;
        const records::ByteReader header(header_);
        const uint32_t count = header.u32le(kItemCountOffset).value_or(0);
        if (count == 0 || count > (wideBlocks_ ? records::kMaxWideBlockItems : records::kMaxBlockItems))
            return std::nullopt;
        UnitMark mark;
        if (const std::optional<TRecTime> start = header.record<TRecTime>(kStartTimeOffset))
            mark.start = recorderMoment(*start);
        if (!wideBlocks_) mark.format = header.u8(kFormatOffset).value_or(0);
        if (const std::optional<uint32_t> sector = firstPictureSector(unit, count)) mark.key = keyAt(*sector);
        return mark;
    }

private:
    static constexpr size_t kStartTimeOffset = 4;
    static constexpr size_t kItemCountOffset = 20;
    static constexpr size_t kAudioPartFlagOffset = 24;
    static constexpr size_t kFormatOffset = 25;
    static constexpr size_t kItemTableOffset = 34;
    static constexpr size_t kWideItemTableOffset = 48;

    // The sector of the unit's first picture item: after the audio part of a
    // default block, the first item of a wide block that is no audio record.
    std::optional<uint32_t> firstPictureSector(int64_t unit, uint32_t count) const {
        const records::ByteReader header(header_);
        if (!wideBlocks_) {
            const uint32_t item = header.u8(kAudioPartFlagOffset) == 1 ? 1 : 0;
            if (item >= count) return std::nullopt;
            const std::optional<uint16_t> offset = header.u16le(kItemTableOffset + TPictureItem::kBytes * item);
            if (!offset) return std::nullopt;
            return reader_.unitSector(unit) + *offset;
        }
        for (uint32_t k = 0; k < count; ++k) {
            const std::optional<TWidePictureItem> item =
                header.record<TWidePictureItem>(kWideItemTableOffset + TWidePictureItem::kBytes * k);
            if (!item) return std::nullopt;
            if (item->SkipFlag == 0) return reader_.unitSector(unit) + static_cast<uint32_t>(int32_t(item->SectorOffset));
        }
        return std::nullopt;
    }

    std::optional<uint32_t> keyAt(uint32_t sector) {
        std::array<uint8_t, 512> first{};
        if (!reader_.readSectors(first, sector)) return std::nullopt;
        uint32_t length = 0;
        if (records::recordHead(first, length) != records::RecordHead::Picture) return std::nullopt;
        return records::ByteReader(first).record<TPictureRecord>(0)->RecordingKey;
    }

    ExportReader& reader_;
    bool wideBlocks_;
    std::array<uint8_t, records::kBlockHeaderBytes> header_{};
};

// A unit of another recording: its first picture carries another key, or,
// where either first picture gives no key (an MPEG-4 group, a picture that
// cannot be read), it is of another format or started before the recording.
bool ofAnotherRecording(const UnitMark& first, const UnitMark& unit) {
    if (first.key && unit.key) return *first.key != *unit.key;
    if (unit.format != first.format) return true;
    return first.start && unit.start && *unit.start < *first.start;
}

}  // namespace

RecordingExtent findRecordingExtent(ExportReader& reader, bool wideBlocks, int64_t firstUnit,
                                    int64_t claimedLastUnit) {
    UnitJudge judge(reader, wideBlocks);
    std::optional<UnitMark> first;
    int64_t lastOwn = firstUnit - kUnitSectors;
    int lostRun = 0;
    for (int64_t unit = firstUnit; unit <= claimedLastUnit; unit += kUnitSectors) {
        const std::optional<UnitMark> mark = judge.markOf(unit);
        if (!mark) {
            if (++lostRun >= kLostRunEnd) return {lastOwn, true};
            continue;
        }
        if (!first) {
            first = mark;
        } else if (ofAnotherRecording(*first, *mark)) {
            return {unit - kUnitSectors, true};
        }
        lostRun = 0;
        lastOwn = unit;
    }
    return {claimedLastUnit, false};
}

}  // namespace exporting
