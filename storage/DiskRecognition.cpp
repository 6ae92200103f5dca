// Recognition of the three recorder disk families and the areas of each
// drive. The tests run in a fixed order and the first match decides: the 5802
// signature, then the tag sector, then the area label of sector 0.
#include <array>
#include <cstring>

#include "platform/Trace.h"
#include "storage/TNoxTool.h"
#include "storage/records/AreaLabel.h"

namespace {

constexpr uint8_t kDiskSignature5802[4] = {0x03, 0x12, 0x11, 0x11};
constexpr uint32_t kTagSector = 8192;
constexpr uint32_t kTagIndexSector = 8201;
constexpr char kDefaultTag[] = "ZUMRA2.1";
constexpr char kWideTag[] = "ZUMRA3.3";
constexpr char kArea2Tag[] = "ZUMRA4.0";
constexpr std::array<const char*, 5> kAreaLabelTags = {"ZUMRA2.6", "ZUMRA2.7", "ZUMRA2.8", "ZUMRA2.9", "ZUMRA4.0"};
// Partition 2 starts one track after the base from which area 2 counts.
constexpr uint32_t kTrackSectors = 63;
constexpr uint32_t kArea2LabelOffset = 64;

using Sector = std::array<uint8_t, TNoxTool::kSectorBytes>;

// The tag is compared as a zero-terminated string, so its terminator must be on disk too.
bool holdsTerminatedTag(const uint8_t* bytes, const char* tag) {
    return std::memcmp(bytes, tag, std::strlen(tag) + 1) == 0;
}

}  // namespace

bool TNoxTool::DetectDisk(int drive) {
    if (!probedDrive(drive)) return false;
    // The disk in the drive may have changed since it was last read.
    drives_.forget(drive);
    dropHeaderCache();
    DiskFamily = kNoRecorderDisk;
    DriveArea[drive] = {};
    WideDiskFlags[drive] = 0;
    Disk5802Flags[drive] = 0;

    Sector sector{};
    if (!ReadSectors(sector.data(), drive, kSectorBytes, 0)) {
        platform::trace("device %d : no disk \n", drive);
        return false;
    }
    platform::trace("disk(%2d) check 5802/5805/5808          LBA = 0x0            ", drive);
    if (std::memcmp(sector.data(), kDiskSignature5802, sizeof kDiskSignature5802) == 0) {
        Disk5802Flags[drive] = 1;
        DiskFamily = kFormat5802;
        platform::trace("OK \n");
        return true;
    }
    platform::trace("NG \n");

    TDriveArea& area = DriveArea[drive];
    Sector tagSector{};
    ReadSectors(tagSector.data(), drive, kSectorBytes, kTagSector);  // a failed read leaves zeros: no match
    platform::trace("disk(%2d) check 6203/ 6205/ 4706/ 4708       LBA = 0x%X          ", drive, area.Area1Base);
    const bool defaultTag = holdsTerminatedTag(tagSector.data(), kDefaultTag);
    if (defaultTag || holdsTerminatedTag(tagSector.data(), kWideTag)) {
        area.Area1Base = kTagSector;
        area.IndexSector = kTagIndexSector;
        area.Area1Size = DriveSectors(drive);
        if (defaultTag) {
            DiskFamily = kDefaultFormat;
            platform::trace("OK, 6203/6205 \n");
        } else {
            WideDiskFlags[drive] = 1;
            DiskFamily = kWideFormat;
            platform::trace("OK, 4706/4708 \n");
        }
        return true;
    }
    platform::trace("NG \n");

    const TAreaLabel label = *TAreaLabel::read(sector);
    probeAreaLabel(drive, label);
    platform::trace("disk(%2d) check 6411/ 6413            LBA = 0x%X             ", drive, area.Area1Base);
    for (const char* tag : kAreaLabelTags) {
        if (holdsTerminatedTag(reinterpret_cast<const uint8_t*>(label.FormatTag), tag)) {
            DiskFamily = kDefaultFormat;
            platform::trace("OK, 6411/6413\n");
            return true;
        }
    }
    platform::trace("NG \n");
    return false;
}

void TNoxTool::probeAreaLabel(int drive, const TAreaLabel& label) {
    TDriveArea& area = DriveArea[drive];
    area.Area1Base = label.Area1Base;
    area.IndexSector = label.IndexSector;
    area.Area1Size = DriveSectors(drive);

    const TPartitionEntry& area1 = label.Partitions[0];
    const TPartitionEntry& area2 = label.Partitions[1];
    if (area2.Type != TAreaLabel::kArea2PartitionType) return;
    area.Area1Size = area1.SectorCount + kTrackSectors;
    area.Area2Base = area2.FirstSector - kTrackSectors;
    Sector area2Sector{};
    ReadSectors(area2Sector.data(), drive, kSectorBytes, area.Area2Base + kArea2LabelOffset);
    const TAreaLabel area2Label = *TAreaLabel::read(area2Sector);
    area.Area2IndexOffset = area2Label.IndexSector;
    if (std::memcmp(area2Label.FormatTag, kArea2Tag, std::strlen(kArea2Tag)) != 0) area.Area2Base = 0;
    area.Area2Size = area2.SectorCount + kTrackSectors;
}

uint32_t TNoxTool::DriveSectors(int drive) {
    if (!validDrive(drive)) return 0;
    platform::DriveGeometry geometry;
    if (!drives_.geometry(drive, geometry)) return 0;
    const uint64_t sectors = geometry.cylinders * geometry.tracksPerCylinder * geometry.sectorsPerTrack;
    // Disks of 2 TiB and more stay addressable up to the last 32-bit sector
    // instead of wrapping to a small size.
    return sectors > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(sectors);
}
