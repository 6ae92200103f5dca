#include "export/sinks/SaveRawVod.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "export/ExportReporter.h"
#include "export/reading/BlockKinds.h"
#include "export/run/ExportRun.h"
#include "export/run/ExportStop.h"
#include "export/run/OutputClaim.h"
#include "export/run/RangeWalk.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

constexpr uint32_t kSectorBytes = TNoxTool::kSectorBytes;
constexpr uint32_t kBlockBytes = records::kBlockSectors * TNoxTool::kSectorBytes;
constexpr int64_t kPartSectors = 0x800000;  // 2048 blocks

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

void remove(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
}

class RawExport {
public:
    explicit RawExport(ExportRun& run) : run_(run), rangeWalk_(run) {}

    void run();

private:
    void work();
    void beginPart(const std::string& path);
    void copyBlock(uint32_t sector);
    bool readSectorBySector(uint32_t sector);

    ExportRun& run_;
    RangeWalk rangeWalk_;
    std::string base_;
    std::string part_;
    int nextPartNumber_ = 1;
    uint32_t blocksInPart_ = 0;
    int64_t unreadableBlocks_ = 0;
    std::vector<uint8_t> block_;
};

void RawExport::run() {
    base_ = outputBase(run_.job().path, run_.job().prefix);
    part_ = base_ + kVodExtension;
    if (exists(part_)) {
        if (!askOverwrite(run_, kFileExistsText, true)) {
            run_.decline();
            return;
        }
        remove(part_);
    }
    run_.guarded([this] { work(); });
    // A part cut short by a failure is no recording file.
    if (run_.result() == kExportFailed) remove(part_);
    run_.report().showProcessing(false);
}

// A later part that exists is asked about like the first; every part is
// written from empty, so no tail of an older, longer file stays behind.
void RawExport::beginPart(const std::string& path) {
    part_ = path;
    blocksInPart_ = 0;
    if (!exists(part_)) return;
    if (!askOverwrite(run_, kFileExistsText, true)) {
        run_.report().showProgressControls(false);
        throw ExportStop{kExportDeclined};
    }
    remove(part_);
}

// A block that cannot be read whole is read again sector by sector: only
// the sectors that fail are copied as zeros, so that one bad sector costs
// no more than itself, and the blocks after it keep their offsets. The copy
// then ends as incomplete.
void RawExport::copyBlock(uint32_t sector) {
    TNoxTool& nox = rangeWalk_.reader().nox();
    const int disk = rangeWalk_.reader().disk();
    const bool read = nox.ReadBlockAsStored(block_, disk, sector, run_.blocks().maxItems);
    if (!read) {
        platform::trace("raw export: block at sector %u unreadable, read again sector by sector\n", sector);
        if (!readSectorBySector(sector)) ++unreadableBlocks_;
    }
    run_.blocks().markCopy(block_);
    if (!nox.WriteFileAt(block_.data(), part_, kBlockBytes, uint64_t(blocksInPart_) * kBlockBytes))
        throw ExportStop{kExportFailed};
    ++blocksInPart_;
}

// The block's sectors one by one, each run of sectors that fail traced;
// true when every one was read.
bool RawExport::readSectorBySector(uint32_t sector) {
    TNoxTool& nox = rangeWalk_.reader().nox();
    const int disk = rangeWalk_.reader().disk();
    const auto traceRun = [](uint32_t first, uint32_t last) {
        platform::trace("raw export: sectors %u to %u unreadable, copied as zeros\n", first, last);
    };
    bool whole = true;
    std::optional<uint32_t> runStart;
    for (uint32_t k = 0; k < records::kBlockSectors; ++k) {
        uint8_t* bytes = block_.data() + size_t(k) * kSectorBytes;
        uint32_t got = 0;
        // A block at the top of the sector numbers has no sectors past it.
        const bool read = sector <= UINT32_MAX - k && nox.ReadSectors(bytes, disk, kSectorBytes, sector + k, &got) &&
                          got == kSectorBytes;
        if (read) {
            if (runStart) traceRun(*runStart, sector + k - 1);
            runStart.reset();
            continue;
        }
        std::fill(bytes, bytes + kSectorBytes, uint8_t{0});
        whole = false;
        if (!runStart) runStart = sector + k;
    }
    if (runStart) traceRun(*runStart, sector + records::kBlockSectors - 1);
    return whole;
}

void RawExport::work() {
    const ExportJob& job = run_.job();
    const ExportRange& range = run_.range();
    const std::optional<uint32_t> firstSector = run_.blocks().firstSector(job.request);
    if (!firstSector) throw ExportStop{kExportFailed};
    run_.report().showProcessing(true);
    block_.assign(kBlockBytes, 0);
    const int64_t blocks = int64_t(range.EndBlock) - range.StartBlock + 1;
    int64_t copied = 0;
    for (int64_t unit = unitOfBlock(range.StartBlock); rangeWalk_.lastUnit() >= unit; unit += kUnitSectors) {
        if (run_.stopWhenTerminated()) return;
        if (unit != 0 && unit % kPartSectors == 0)
            beginPart(base_ + "_" + std::to_string(nextPartNumber_++) + kVodExtension);
        copyBlock(*firstSector + static_cast<uint32_t>(unit));
        run_.progress().setProgress(int(copied * 100 / blocks));
        ++copied;
    }
    // A copy of a failing disk must never look whole, nor one of a
    // recording whose blocks end before the range does.
    if (unreadableBlocks_ > 0)
        platform::trace("raw export: %lld of %lld blocks had unreadable sectors\n",
                        static_cast<long long>(unreadableBlocks_), static_cast<long long>(copied));
    const bool whole = unreadableBlocks_ == 0 && !rangeWalk_.endsBeforeRange();
    run_.setResult(whole ? kExportComplete : kRawBlockUnreadable);
}

}  // namespace

void SaveRawVod(ExportRun& run) { RawExport(run).run(); }

}  // namespace exporting
