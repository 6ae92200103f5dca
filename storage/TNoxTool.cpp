// Construction of the disk access object and its lowest layer: whole-sector
// transfers on the drives and byte transfers on ordinary files.
#include "storage/TNoxTool.h"

#include <algorithm>
#include <cstring>

#include "platform/FileIo.h"
#include "platform/Trace.h"
#include "storage/gorsel/Gorsel.h"
#include "storage/records/PictureRecord.h"

namespace {

uint32_t roundToSectors(uint32_t byteCount) {
    if (byteCount < TNoxTool::kSectorBytes) return TNoxTool::kSectorBytes;
    const uint64_t rounded = (uint64_t(byteCount) + TNoxTool::kSectorBytes - 1) / TNoxTool::kSectorBytes *
                             TNoxTool::kSectorBytes;
    return static_cast<uint32_t>(std::min<uint64_t>(rounded, 0xFFFFFE00u));
}

uint64_t sectorOffset(uint32_t lba) { return uint64_t(lba) * TNoxTool::kSectorBytes; }

}  // namespace

TNoxTool::TNoxTool() : TNoxTool(rawDriveAccess()) {}

TNoxTool::TNoxTool(DriveAccess& drives)
    : PictureBuffer(kPictureBufferBytes),
      BlockBuffer(kBlockBufferBytes),
      RecordBuffer(kRecordBufferBytes),
      Alarm5802Records(kAlarmRecordBytes),
      listFrom5802(&GetQuillonListFrom5802WithProgress),
      drives_(drives) {}

TNoxTool::~TNoxTool() = default;

void TNoxTool::Close() {}

// The cache is the block header reads' (BlockReads.cpp), but every write and
// every probe of a drive must be able to forget it.
void TNoxTool::dropHeaderCache() {
    HeaderCacheDrive = -1;
    HeaderCacheLba = -1;
    headerCacheBuffer_ = nullptr;
}

bool TNoxTool::ReadSectors(void* destination, int drive, uint32_t byteCount, uint32_t lba, uint32_t* transferred) {
    if (transferred) *transferred = 0;
    if (!validDrive(drive)) return false;
    const uint32_t rounded = roundToSectors(byteCount);
    // The drive moves whole sectors; a bounce buffer keeps the tail of the last
    // sector out of a caller's buffer that holds only byteCount bytes.
    const bool direct = rounded == byteCount;
    std::vector<uint8_t> bounce(direct ? 0 : rounded);
    void* target = direct ? destination : bounce.data();
    const int64_t got = drives_.read(drive, sectorOffset(lba), target, rounded);
    if (got < 0) ++refusedReads_;
    if (got >= 0 && got < int64_t(rounded)) ++cutShortReads_;
    if (got <= 0) return false;
    const uint32_t usable = static_cast<uint32_t>(std::min<int64_t>(got, byteCount));
    if (!direct && usable > 0) std::memcpy(destination, bounce.data(), usable);
    if (usable < byteCount) std::memset(static_cast<uint8_t*>(destination) + usable, 0, byteCount - usable);
    if (transferred) *transferred = usable;
    return true;
}

bool TNoxTool::WriteSectors(const void* source, int drive, uint32_t byteCount, uint32_t lba) {
    if (!validDrive(drive)) return false;
    // A write may change the header the cache stands for.
    dropHeaderCache();
    const uint32_t rounded = roundToSectors(byteCount);
    if (rounded == byteCount) return drives_.write(drive, sectorOffset(lba), source, rounded) > 0;
    // A partial last sector keeps what the drive holds behind the caller's bytes.
    std::vector<uint8_t> bounce(rounded, 0);
    const uint64_t tailSector = sectorOffset(lba) + rounded - kSectorBytes;
    if (drives_.read(drive, tailSector, bounce.data() + rounded - kSectorBytes, kSectorBytes) < 0) return false;
    std::memcpy(bounce.data(), source, byteCount);
    return drives_.write(drive, sectorOffset(lba), bounce.data(), rounded) > 0;
}

bool TNoxTool::ReadFileAt(void* destination, const std::string& path, uint32_t byteCount, uint64_t byteOffset,
                          uint32_t* transferred) {
    if (transferred) *transferred = 0;
    const int64_t got = drives_.readFile(path, byteOffset, destination, byteCount);
    if (got < 0) {
        ++refusedReads_;
        return false;
    }
    if (got < byteCount) {
        ++cutShortReads_;
        std::memset(static_cast<uint8_t*>(destination) + got, 0, byteCount - got);
    }
    if (transferred) *transferred = static_cast<uint32_t>(got);
    return true;
}

bool TNoxTool::WriteFileAt(const void* source, const std::string& path, uint32_t byteCount, uint64_t byteOffset) {
    return platform::writeFileAt(path, byteOffset, source, byteCount) >= 0;
}

bool TNoxTool::ReadSectorAt(void* destination, int drive, uint32_t lba, uint32_t& notedSector) {
    if (!ReadSectors(destination, drive, kSectorBytes, lba)) std::memset(destination, 0, kSectorBytes);
    notedSector = lba;
    if (records::beginsPicture({static_cast<const uint8_t*>(destination), kSectorBytes})) platform::trace("Error\n");
    return true;
}
