// Recognition of the recorder disk families and the areas of each
// drive. The families are rows of one table, tried in a fixed order, and the
// first match decides: the 5802 signature, then the tag sector (default, then
// wide), then the area label of sector 0. A disk that also carries a later
// family's marks keeps the first and says so in the trace.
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

// What the families are told apart by: sector 0 (also read as an area label)
// and the tag sector; an unreadable tag sector stays zero and matches nothing.
struct DiskMarks {
    Sector sector0{};
    Sector tagSector{};
    TAreaLabel label{};
};

// The tag is compared as a zero-terminated string, so its terminator must be on disk too.
bool holdsTerminatedTag(const uint8_t* bytes, const char* tag) {
    return std::memcmp(bytes, tag, std::strlen(tag) + 1) == 0;
}

bool carriesSignature5802(const DiskMarks& marks) {
    return std::memcmp(marks.sector0.data(), kDiskSignature5802, sizeof kDiskSignature5802) == 0;
}
bool carriesDefaultTag(const DiskMarks& marks) { return holdsTerminatedTag(marks.tagSector.data(), kDefaultTag); }
bool carriesWideTag(const DiskMarks& marks) { return holdsTerminatedTag(marks.tagSector.data(), kWideTag); }
bool carriesAreaLabelTag(const DiskMarks& marks) {
    const auto* formatTag = reinterpret_cast<const uint8_t*>(marks.label.FormatTag);
    for (const char* tag : kAreaLabelTags) {
        if (holdsTerminatedTag(formatTag, tag)) return true;
    }
    return false;
}

void takeTagAreas(TNoxTool& tool, int drive) {
    TDriveArea& area = tool.DriveArea[drive];
    area.Area1Base = kTagSector;
    area.IndexSector = kTagIndexSector;
    area.Area1Size = tool.DriveSectors(drive);
}

void markTagAreas(TNoxTool& tool, int drive, const DiskMarks&) { takeTagAreas(tool, drive); }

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

// One look at the disk with its trace line (drive, then the record's area 1
// base); several families may share it. `prepare`, when set, fills the
// record from the disk before the line is written.
struct Probe {
    const char* line;
    void (*prepare)(TNoxTool& tool, int drive, const DiskMarks& marks);
};

constexpr Probe kSignatureProbe{"disk(%2d) check 5802/5805/5808          LBA = 0x%X            ", nullptr};
constexpr Probe kTagProbe{"disk(%2d) check 6203/ 6205/ 4706/ 4708       LBA = 0x%X          ", nullptr};
constexpr Probe kLabelProbe{"disk(%2d) check 6411/ 6413            LBA = 0x%X             ", takeLabelAreas};

struct FamilyRow {
    const storage::RecorderFamily* family;
    const char* models;
    const Probe* probe;
    bool (*carriesMark)(const DiskMarks& marks);
    // The areas the family sets when it is taken.
    void (*mark)(TNoxTool& tool, int drive, const DiskMarks& marks);
    const char* takenText;
};

constexpr std::array<FamilyRow, 4> kFamilies = {{
    {&storage::kDisk5802Family, "5802/5805/5808", &kSignatureProbe, carriesSignature5802, nullptr, "OK \n"},
    {&storage::kDefaultDiskFamily, "6203/6205", &kTagProbe, carriesDefaultTag, markTagAreas, "OK, 6203/6205 \n"},
    {&storage::kWideDiskFamily, "4706/4708", &kTagProbe, carriesWideTag, markTagAreas, "OK, 4706/4708 \n"},
    {&storage::kDefaultDiskFamily, "6411/6413", &kLabelProbe, carriesAreaLabelTag, nullptr, "OK, 6411/6413\n"},
}};

}  // namespace

bool TNoxTool::DetectDisk(int drive) {
    if (!probedDrive(drive)) return false;
    // The disk in the drive may have changed since it was last read.
    drives_.forget(drive);
    dropHeaderCache();
    DiskFamily = nullptr;
    DriveArea[drive] = {};
    DriveFamily[drive] = nullptr;

    DiskMarks marks;
    if (!ReadSectors(marks.sector0.data(), drive, kSectorBytes, 0)) {
        platform::trace("device %d : no disk \n", drive);
        return false;
    }
    ReadSectors(marks.tagSector.data(), drive, kSectorBytes, kTagSector);
    marks.label = *TAreaLabel::read(marks.sector0);

    const FamilyRow* taken = nullptr;
    const Probe* openProbe = nullptr;
    for (const FamilyRow& row : kFamilies) {
        if (taken != nullptr) {
            if (row.carriesMark(marks)) {
                platform::trace("disk(%2d) both %s and %s matched, %s taken \n", drive, taken->models, row.models,
                                taken->models);
            }
            continue;
        }
        if (row.probe != openProbe) {
            if (openProbe != nullptr) platform::trace("NG \n");
            openProbe = row.probe;
            if (openProbe->prepare != nullptr) openProbe->prepare(*this, drive, marks);
            platform::trace(openProbe->line, drive, DriveArea[drive].Area1Base);
        }
        if (!row.carriesMark(marks)) continue;
        if (row.mark != nullptr) row.mark(*this, drive, marks);
        DiskFamily = row.family;
        DriveFamily[drive] = row.family;
        platform::trace("%s", row.takenText);
        taken = &row;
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
