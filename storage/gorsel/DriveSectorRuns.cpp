/*
 * Keeps the last run read and its first sector, and serves any sector inside that run from it.
 */
#include "storage/gorsel/DriveSectorRuns.h"

#include "platform/RawDrives.h"

namespace gorsel {
namespace {

constexpr uint32_t kSectorBytes = 512;
constexpr uint64_t kRunSectors = 2048;

}  // namespace

const uint8_t* DriveSectorRuns::sector(uint32_t lba) {
    // Forward means 1 to 2048 sectors past the previous request: after 100, sector 101 or 2148
    // qualifies, while 2149 or 99 does not.
    const bool forward = lastLba_ != UINT64_MAX && lba > lastLba_ && lba - lastLba_ <= kRunSectors;
    lastLba_ = lba;
    if (lba >= runFirst_ && lba - runFirst_ < runSectors_) return run_.data() + (lba - runFirst_) * kSectorBytes;
    const uint64_t wanted = forward ? kRunSectors : 1;
    if (run_.size() < wanted * kSectorBytes) run_.resize(wanted * kSectorBytes);
    const int64_t got = platform::readDrive(drive_, uint64_t(lba) * kSectorBytes, run_.data(), wanted * kSectorBytes);
    runFirst_ = lba;
    // Near the disk's end the run may come back shorter. A failed read leaves it empty, so no
    // stale sector is served afterwards.
    runSectors_ = got > 0 ? uint64_t(got) / kSectorBytes : 0;
    return runSectors_ > 0 ? run_.data() : nullptr;
}

}  // namespace gorsel
