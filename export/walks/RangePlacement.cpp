#include "export/walks/RangePlacement.h"

#include <algorithm>
#include <array>

#include "export/reading/LostBlockPictures.h"
#include "export/run/ExportRun.h"
#include "export/run/RangeWalk.h"
#include "export/stages/PicturePlaces.h"
#include "export/stages/WideTimeline.h"
#include "storage/RecorderMoments.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/PictureRecord.h"

namespace exporting {
namespace {

// The time a unit began, as its header gives it, and the pictures it
// lists (none where its count of items is not valid).
struct UnitStart {
    MomentSeconds moment;
    std::optional<int64_t> pictures;
};

std::optional<UnitStart> unitStart(ExportReader& reader, int64_t unit) {
    std::array<uint8_t, records::kBlockHeaderBytes> header{};
    if (!reader.readSectors(header, reader.unitSector(unit))) return std::nullopt;
    const records::ByteReader fields(header);
    const std::optional<TRecTime> start = fields.field<&TBlockHeader::StartTime>();
    const std::optional<MomentSeconds> moment = start ? recorderMoment(*start) : std::nullopt;
    if (!moment) return std::nullopt;
    const uint32_t count = fields.field<&TBlockHeader::ItemCount>().value_or(0);
    std::optional<int64_t> pictures;
    if (count >= 1 && count <= records::kMaxBlockItems)
        pictures = int64_t(count) - (fields.field<&TBlockHeader::AudioPartFlag>() == 1 ? 1 : 0);
    return UnitStart{*moment, pictures};
}

// The time the range began: its first block's header's, or for a disk
// recording's first block, its entry row's (a recording file's request
// carries no entry row).
std::optional<MomentSeconds> rangeStartTime(RangeWalk& rangeWalk) {
    const ExportJob& job = rangeWalk.run().job();
    if (const std::optional<UnitStart> first = unitStart(rangeWalk.reader(), unitOfBlock(job.range.StartBlock)))
        return first->moment;
    if (job.range.StartBlock != 0) return std::nullopt;
    if (job.request.Entry) return recorderMoment(job.request.Entry->StartTime);
    if (job.request.WideEntry) return recorderMoment(job.request.WideEntry->StartTime);
    return std::nullopt;
}

}  // namespace

void placeRangeStart(RangeWalk& rangeWalk, PicturePlaces& places, int64_t picturesAnItem) {
    if (places.placedAny()) return;
    const ExportRange& range = rangeWalk.run().range();
    const int64_t firstUnit = unitOfBlock(range.StartBlock);
    const int64_t itemsBefore = int64_t(range.StartPicture) - (rangeWalk.reader().audioPartFirst() ? 1 : 0);
    if (const std::optional<MomentSeconds> start = rangeStartTime(rangeWalk)) {
        places.rangeStartsAt(*start, itemsBefore * picturesAnItem);
        return;
    }
    // The range begins after its recording's first block: the block before
    // gives the time line, its pictures lying before the range's first.
    if (range.StartBlock <= 0) return;
    const std::optional<UnitStart> previous = unitStart(rangeWalk.reader(), firstUnit - kUnitSectors);
    if (!previous || !previous->pictures) return;
    places.rangeStartsAt(previous->moment, (*previous->pictures + std::max<int64_t>(itemsBefore, 0)) * picturesAnItem);
}

void placeLostUnit(RangeWalk& rangeWalk, PicturePlaces& places, int64_t unit) {
    const std::optional<LostBlockPictures> found = picturesOfLostBlock(rangeWalk.reader(), unit, rangeWalk.lastUnit());
    if (!found) {
        places.blockLost(records::kMaxBlockItems);
        return;
    }
    // In the range's first block, the pictures before its start item are
    // not the range's; item 0 is the audio part where one lies before the
    // first picture.
    const ExportRange& range = rangeWalk.run().range();
    int64_t before = 0;
    if (unit == unitOfBlock(range.StartBlock))
        before = std::max<int64_t>(int64_t(range.StartPicture) - (found->firstBehindHeader ? 0 : 1), 0);
    places.blockLostHolding(std::max<int64_t>(found->count - before, 0));
}

int32_t wideFirstTime(RangeWalk& rangeWalk, std::optional<int32_t> firstLostMs, int32_t timeMs) {
    if (!rangeWalk.tally().unitLostFirst()) return firstLostMs.value_or(timeMs);
    const std::optional<TRecTime> time =
        records::ByteReader(rangeWalk.reader().record()).field<&TPictureRecord::Time>();
    const std::optional<MomentSeconds> picture = time ? recorderMoment(*time) : std::nullopt;
    const std::optional<MomentSeconds> start = rangeStartTime(rangeWalk);
    if (!picture || !start) return firstLostMs.value_or(timeMs);
    return timeAtRangeStart(timeMs, *picture, *start);
}

}  // namespace exporting
