// Recognition of the recorder disk families and the areas of each drive.
// Every disk family lists the marks it is known by (storage/families/); they
// are tried in the order the marks give, and the first a disk carries
// decides: the 5802 signature, then the tag sector (default, then wide),
// then the area label of sector 0. A disk that also carries a later mark
// keeps the first and says so in the trace.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/Trace.h"
#include "storage/DiskMarks.h"
#include "storage/RecorderFamily.h"
#include "storage/TNoxTool.h"
#include "storage/records/AreaLabel.h"

namespace {

using storage::DiskMarks;
using storage::Sector;

constexpr uint32_t kTagSector = 8192;
constexpr uint32_t kTagIndexSector = 8201;
constexpr char kArea2Tag[] = "ZUMRA4.0";
// Partition 2 starts one track after the base from which area 2 counts.
constexpr uint32_t kTrackSectors = 63;
constexpr uint32_t kArea2LabelOffset = 64;

// The area label's record is filled before its tag is looked at (the probe's
// trace line shows the label's area 1 base), so an unknown label leaves it
// filled; the record is not used then.
void takeLabelAreas(TNoxTool& tool, int drive, const DiskMarks& marks) {
    const TAreaLabel& label = marks.label;
    TDriveArea& area = tool.DriveArea[drive];
    area.Area1Base = label.Area1Base;
    area.IndexSector = label.IndexSector;
    area.Area1Size = tool.DriveSectors(drive);

    const TPartitionEntry& area1 = label.Partitions[0];
    const TPartitionEntry& area2 = label.Partitions[1];
    if (area2.Type != TAreaLabel::kArea2PartitionType) return;
    area.Area1Size = area1.SectorCount + kTrackSectors;
    // An area starting inside the first track would put its label below
    // sector 0: such a partition names no area 2.
    if (area2.FirstSector < kTrackSectors) return;
    area.Area2Base = area2.FirstSector - kTrackSectors;
    Sector area2Sector{};
    tool.ReadSectors(area2Sector.data(), drive, TNoxTool::kSectorBytes, area.Area2Base + kArea2LabelOffset);
    const TAreaLabel area2Label = *TAreaLabel::read(area2Sector);
    area.Area2IndexOffset = area2Label.IndexSector;
    if (std::memcmp(area2Label.FormatTag, kArea2Tag, std::strlen(kArea2Tag)) != 0) area.Area2Base = 0;
    area.Area2Size = area2.SectorCount + kTrackSectors;
}

}  // namespace

namespace storage {

bool holdsTerminatedTag(const uint8_t* bytes, const char* tag) {
    return std::memcmp(bytes, tag, std::strlen(tag) + 1) == 0;
}

bool carriesTag(const DiskMarks& marks, const char* tag) { return holdsTerminatedTag(marks.tagSector.data(), tag); }

void takeTagAreas(TNoxTool& tool, int drive, const DiskMarks&) {
    TDriveArea& area = tool.DriveArea[drive];
    area.Area1Base = kTagSector;
    area.IndexSector = kTagIndexSector;
    area.Area1Size = tool.DriveSectors(drive);
}

const DiskProbe kSignatureProbe{"disk(%2d) check 5802/5805/5808          LBA = 0x%X            ", nullptr};
const DiskProbe kTagProbe{"disk(%2d) check 6203/ 6205/ 4706/ 4708       LBA = 0x%X          ", nullptr};
const DiskProbe kLabelProbe{"disk(%2d) check 6411/ 6413            LBA = 0x%X             ", takeLabelAreas};

}  // namespace storage

namespace {

// A mark with the family it decides.
struct FamilyMark {
    const storage::RecorderFamily* family;
    const storage::DiskMark* mark;
};

// Every disk family's marks, in the order they are tried.
std::vector<FamilyMark> marksInOrder() {
    std::vector<FamilyMark> marks;
    for (const storage::RecorderFamily* family : storage::kDiskFamilies) {
        for (const storage::DiskMark& mark : family->marks) marks.push_back({family, &mark});
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](const FamilyMark& a, const FamilyMark& b) { return a.mark->order < b.mark->order; });
    return marks;
}

}  // namespace

bool TNoxTool::DetectDisk(int drive) {
    if (!probedDrive(drive)) return false;
    // The disk in the drive may have changed since it was last read.
    drives_.forget(drive);
    dropHeaderCache();
    DiskFamily = nullptr;
    DriveArea[drive] = {};
    DriveFamily[drive] = nullptr;

    storage::DiskMarks marks;
    if (!ReadSectors(marks.sector0.data(), drive, kSectorBytes, 0)) {
        platform::trace("device %d : no disk \n", drive);
        return false;
    }
    ReadSectors(marks.tagSector.data(), drive, kSectorBytes, kTagSector);
    marks.label = *TAreaLabel::read(marks.sector0);

    static const std::vector<FamilyMark> kMarks = marksInOrder();
    const storage::DiskMark* taken = nullptr;
    const storage::DiskProbe* openProbe = nullptr;
    for (const auto& [family, mark] : kMarks) {
        if (taken != nullptr) {
            if (mark->carries(marks)) {
                platform::trace("disk(%2d) both %s and %s matched, %s taken \n", drive, taken->models, mark->models,
                                taken->models);
            }
            continue;
        }
        if (mark->probe != openProbe) {
            if (openProbe != nullptr) platform::trace("NG \n");
            openProbe = mark->probe;
            if (openProbe->prepare != nullptr) openProbe->prepare(*this, drive, marks);
            platform::trace(openProbe->line, drive, DriveArea[drive].Area1Base);
        }
        if (!mark->carries(marks)) continue;
        if (mark->takeAreas != nullptr) mark->takeAreas(*this, drive, marks);
        DiskFamily = family;
        DriveFamily[drive] = family;
        platform::trace("%s", mark->takenText);
        taken = mark;
    }
    if (taken == nullptr) platform::trace("NG \n");
    return taken != nullptr;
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
