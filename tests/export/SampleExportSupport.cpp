// The settings an operator leaves in the export dialog, and a recording's
// pace as its records' times give it.
#include "tests/export/SampleExportSupport.h"

#include <chrono>

#include "storage/records/BlockRecords.h"
#include "storage/records/ByteReader.h"
#include "storage/records/RecTime.h"
#include "tests/export/WorkerTestSupport.h"

namespace sampletest {
namespace {

// Byte offsets within the 512 bytes read at each record's start: every record's time at 12, and
// for MPEG-4 groups a 16-bit frame count at 22 and a 32-bit sound length at 168, both
// little-endian.
constexpr size_t kRecordTimeOffset = 12;
constexpr size_t kGroupFrameCountOffset = 22;
constexpr size_t kGroupAudioLengthOffset = 168;
constexpr size_t kRecordHeadBytes = 512;

// Whole days since the `sys_days` epoch times 86400, plus the time of day; callers only subtract
// these values, so the epoch never matters.
int64_t secondsOf(const TRecTime& t) {
    using namespace std::chrono;
    const sys_days date{year{t.Year} / month{t.Month} / day{t.Day}};
    return int64_t(date.time_since_epoch().count()) * 86400 + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

}  // namespace

exporting::ExportJob operatorJob(exporting::ExportKind kind, const std::string& folder) {
    exporting::ExportJob job;
    job.kind = kind;
    job.request.Disk = 0;
    job.OsdOn = 1;
    job.size720 = true;
    job.quality = 3;
    job.path = folder;
    job.prefix = "out";
    return job;
}

RecordedBlocks readRecordedBlocks(const std::string& path, uint64_t firstSector, uint32_t blocks) {
    RecordedBlocks recorded;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint64_t blockSector = firstSector + uint64_t(b) * records::kBlockSectors;
        const std::optional<TBlockHeader> header =
            TBlockHeader::read(workertest::readImage(path, blockSector * 512, records::kBlockHeaderBytes));
        // A header that does not parse, or lists more items than a block holds, ends the walk, so
        // `recordSeconds` may cover fewer blocks than asked for.
        if (!header || header->ItemCount > records::kMaxBlockItems) break;
        const bool groups = header->RecordFormat == records::kMpeg4RecordFormat;
        if (b == 0) recorded.sound = header->AudioPartFlag == 1;
        // When the block carries an audio part, item 0 is skipped and the records begin at item 1.
        for (uint32_t i = header->AudioPartFlag == 1 ? 1 : 0; i < header->ItemCount; ++i) {
            const std::vector<uint8_t> head =
                workertest::readImage(path, (blockSector + header->itemOffset(i)) * 512, kRecordHeadBytes);
            const records::ByteReader bytes(head);
            recorded.recordSeconds.push_back(secondsOf(*TRecTime::read(std::span(head).subspan(kRecordTimeOffset))));
            if (!groups) continue;
            // Each group overwrites this, so the last group's count stands; an unreadable count
            // gives 1.
            recorded.picturesPerRecord = bytes.u16le(kGroupFrameCountOffset).value_or(1);
            // For groups, the first record's sound length replaces what the header flag set.
            if (recorded.recordSeconds.size() == 1)
                recorded.sound = bytes.u32le(kGroupAudioLengthOffset).value_or(0) != 0;
        }
    }
    return recorded;
}

std::optional<RecordingPace> paceOf(const RecordedBlocks& recorded) {
    const std::vector<int64_t>& seconds = recorded.recordSeconds;
    std::vector<size_t> changes;
    for (size_t i = 1; i < seconds.size(); ++i)
        if (seconds[i] != seconds[i - 1]) changes.push_back(i);
    // Example: seconds {10,10,11,11,12,12} change at 2 and 4, so recordSeconds = (12-11)/(4-2) =
    // 0.5 and span = 0.5 × 6 = 3. Measuring between changes leaves out the partial seconds at
    // either end.
    if (changes.size() < 2) return std::nullopt;
    RecordingPace pace;
    pace.recordSeconds =
        double(seconds[changes.back()] - seconds[changes.front()]) / double(changes.back() - changes.front());
    pace.span = pace.recordSeconds * double(seconds.size());
    pace.pictureSeconds = pace.recordSeconds / recorded.picturesPerRecord;
    return pace;
}

}  // namespace sampletest
