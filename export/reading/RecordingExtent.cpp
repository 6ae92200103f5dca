#include "export/reading/RecordingExtent.h"

#include <array>
#include <optional>

#include "export/reading/BlockKinds.h"
#include "export/reading/ExportReader.h"
#include "storage/RecorderMoments.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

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
    UnitJudge(ExportReader& reader, const BlockKind& blocks) : reader_(reader), blocks_(blocks) {}

    // The unit's mark; none when its header cannot be read or lists no items.
    std::optional<UnitMark> markOf(int64_t unit) {
        const uint32_t base = reader_.unitSector(unit);
        if (!reader_.readSectors(header_, base)) return std::nullopt;
        const std::optional<BlockMark> block = blocks_.mark(header_);
        if (!block) return std::nullopt;
        UnitMark mark{.key = std::nullopt, .start = block->start, .format = block->format};
        if (block->firstPicture) mark.key = keyAt(base + static_cast<uint32_t>(*block->firstPicture));
        return mark;
    }

private:
    std::optional<uint32_t> keyAt(uint32_t sector) {
        std::array<uint8_t, 512> first{};
        if (!reader_.readSectors(first, sector)) return std::nullopt;
        uint32_t length = 0;
        if (records::recordHead(first, length) != records::RecordHead::Picture) return std::nullopt;
        return records::ByteReader(first).record<TPictureRecord>(0)->RecordingKey;
    }

    ExportReader& reader_;
    const BlockKind& blocks_;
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

RecordingExtent findRecordingExtent(ExportReader& reader, const BlockKind& blocks, int64_t firstUnit,
                                    int64_t claimedLastUnit) {
    UnitJudge judge(reader, blocks);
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
