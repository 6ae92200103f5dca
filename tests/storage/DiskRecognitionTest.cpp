// Recognition of the recorder disk families and the area records of a drive.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"
#include "storage/records/AreaLabel.h"
#include "storage/records/Le.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/TraceLines.h"

namespace {

using test_names::PrintTo;

// 16065 sectors of 512 bytes.
constexpr uint64_t kCylinderBytes = 8225280;
constexpr uint32_t kSectorsPerCylinder = 16065;
// 777 bytes short of another cylinder, which the tool drops, so tag disks expect area 1 to be 1000
// × 16065 = 16,065,000 sectors.
constexpr uint64_t kReportedSize = 1000 * kCylinderBytes + 777;  // 1000 whole cylinders

// Writes bytes at a sector and offset, growing the drive as needed.
void putBytes(std::vector<uint8_t>& disk, uint32_t sector, uint32_t offset, const void* bytes, size_t n) {
    const size_t at = size_t(sector) * 512 + offset;
    if (disk.size() < at + n) disk.resize(at + n);
    std::memcpy(disk.data() + at, bytes, n);
}
// Writes the tag with its terminating zero; the case without a terminator follows the same eight
// characters with 'X' instead.
void putTag(std::vector<uint8_t>& disk, uint32_t sector, uint32_t offset, const std::string& tag) {
    putBytes(disk, sector, offset, tag.c_str(), tag.size() + 1);
}
// Stores the value as a little-endian 32-bit word.
void put32(std::vector<uint8_t>& disk, uint32_t sector, uint32_t offset, uint32_t value) {
    uint8_t bytes[4];
    records::putLe32(bytes, value);
    putBytes(disk, sector, offset, bytes, 4);
}

// Four fixed bytes at the very start of sector 0.
void signature5802(std::vector<uint8_t>& disk) {
    const uint8_t signature[4] = {0x03, 0x12, 0x11, 0x11};
    putBytes(disk, 0, 0, signature, 4);
}

// An area-label disk: label in sector 0, area 1 from sector 63, partition 2 of
// the given type at sector 20000 with 30000 sectors.
void areaLabel(std::vector<uint8_t>& disk, const std::string& tag, uint8_t partition2Type, bool area2Label) {
    // The tag goes at byte 256 of sector 0.
    putTag(disk, 0, 256, tag);
    // The cases below expect 63 and 64 back as area 1's base and its index sector.
    put32(disk, 0, 276, 63);
    put32(disk, 0, 280, 64);
    // The partition table begins at byte 446 with 16-byte entries; byte 12 of the first entry
    // holds its sector count.
    put32(disk, 0, 446 + 12, 15000);  // partition 1 sector count
    // Type byte, at offset 4 of the second entry.
    disk[446 + 16 + 4] = partition2Type;
    // Start sector at offset 8 and sector count at offset 12 of the second entry.
    put32(disk, 0, 446 + 16 + 8, 20000);
    put32(disk, 0, 446 + 16 + 12, 30000);
    if (area2Label) {
        // Area 2's base is the partition start less 63, and its label lies at index offset 64 from
        // there: 20000 − 63 + 64 = 20001.
        const uint32_t labelSector = 20000 - 63 + 64;
        putBytes(disk, labelSector, 256, "ZUMRA4.0", 8);
        // The cases expect this 5 as Area2IndexOffset when the label is found.
        put32(disk, labelSector, 280, 5);
    }
}

// Family is null when nothing is recognised; the area is compared only for recognised disks
// outside the 5802 family.
struct RecognitionCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> build;
    bool recognised;
    const storage::RecorderFamily* family;
    TDriveArea area;
};

TDriveArea tagArea() {
    // Area 1 from 8192 with its index at 8201, and a size of 1000 whole cylinders taken from the
    // reported drive size.
    return {8192, 8201, 0, 1000 * kSectorsPerCylinder, 0, 0, {}};
}

class Recognition : public ::testing::TestWithParam<RecognitionCase> {};

TEST_P(Recognition, FindsTheFamilyAndTheAreas) {
    const RecognitionCase& c = GetParam();
    MemoryDrives drives;
    // Drive 3 starts with one sector; the builders grow it to the sectors they touch, while the
    // reported size stands for the whole drive.
    drives.drive(3) = std::vector<uint8_t>(512);
    drives.reportSize(3, kReportedSize);
    c.build(drives.drive(3));
    TNoxTool tool(drives);

    EXPECT_EQ(tool.DetectDisk(3), c.recognised);
    // The tool's DiskFamily and the drive's own entry both follow the probe.
    EXPECT_EQ(tool.DiskFamily, c.family);
    EXPECT_EQ(tool.DriveFamily[3], c.family);
    // familyOf falls back to the default family where the probe recognised nothing.
    EXPECT_EQ(&tool.familyOf(3), c.family ? c.family : &storage::kDefaultDiskFamily);
    if (c.recognised && c.family != &storage::kDisk5802Family) {
        const TDriveArea& a = tool.DriveArea[3];
        EXPECT_EQ(a.Area1Base, c.area.Area1Base);
        EXPECT_EQ(a.IndexSector, c.area.IndexSector);
        EXPECT_EQ(a.Area2Base, c.area.Area2Base);
        EXPECT_EQ(a.Area1Size, c.area.Area1Size);
        EXPECT_EQ(a.Area2Size, c.area.Area2Size);
        EXPECT_EQ(a.Area2IndexOffset, c.area.Area2IndexOffset);
    }
}

// The signature outranks a tag, and a tag outranks a label while keeping its own areas. A tag
// followed by 'X' instead of its zero fails. With a label, area 2's base is the partition start
// less 63 and both sizes gain 63, giving 19937, 15063 and 30063. A partition without its label
// still gives those sizes but a zero index offset. Type 0x83 gives no area 2, so area 1 spans the
// drive. An unknown label or an empty drive is refused.
INSTANTIATE_TEST_SUITE_P(
    Disks, Recognition,
    ::testing::Values(
        RecognitionCase{"SignatureWinsOverATag",
                        [](auto& d) { signature5802(d); putTag(d, 8192, 0, "ZUMRA2.1"); }, true, &storage::kDisk5802Family, {}},
        RecognitionCase{"DefaultTag", [](auto& d) { putTag(d, 8192, 0, "ZUMRA2.1"); }, true, &storage::kDefaultDiskFamily,
                        tagArea()},
        RecognitionCase{"TagWinsOverALabelAndKeepsItsAreas",
                        [](auto& d) { areaLabel(d, "ZUMRA4.0", 0x0C, true); putTag(d, 8192, 0, "ZUMRA3.3"); },
                        true, &storage::kWideDiskFamily, tagArea()},
        RecognitionCase{"TagWithoutTerminator", [](auto& d) { putTag(d, 8192, 0, "ZUMRA2.1X"); }, false,
                        nullptr, {}},
        RecognitionCase{"WideTag", [](auto& d) { putTag(d, 8192, 0, "ZUMRA3.3"); }, true, &storage::kWideDiskFamily, tagArea()},
        RecognitionCase{"LabelWithoutArea2", [](auto& d) { areaLabel(d, "ZUMRA2.8", 0x83, true); }, true,
                        &storage::kDefaultDiskFamily, {63, 64, 0, 1000 * kSectorsPerCylinder, 0, 0, {}}},
        RecognitionCase{"LabelWithArea2", [](auto& d) { areaLabel(d, "ZUMRA4.0", 0x0C, true); }, true,
                        &storage::kDefaultDiskFamily, {63, 64, 20000 - 63, 15000 + 63, 30000 + 63, 5, {}}},
        RecognitionCase{"Area2PartitionWithoutItsLabel", [](auto& d) { areaLabel(d, "ZUMRA2.6", 0x0C, false); },
                        true, &storage::kDefaultDiskFamily, {63, 64, 0, 15000 + 63, 30000 + 63, 0, {}}},
        // Area 2 said to start inside the first track would put its label
        // below sector 0; such a partition names no area 2.
        RecognitionCase{"Area2StartingInTheFirstTrackIsNoArea2",
                        [](auto& d) {
                            areaLabel(d, "ZUMRA4.0", 0x0C, false);
                            // Moves partition 2's start to sector 10, inside the first 63 sectors.
                            put32(d, 0, 446 + 16 + 8, 10);
                            // A label is placed at 10 − 63 + 64 = 11 anyway; it is ignored, and
                            // area 2 stays zero.
                            putBytes(d, 10 - 63 + 64, 256, "ZUMRA4.0", 8);
                            put32(d, 10 - 63 + 64, 280, 5);
                        },
                        true, &storage::kDefaultDiskFamily, {63, 64, 0, 15000 + 63, 0, 0, {}}},
        RecognitionCase{"UnknownLabel", [](auto& d) { areaLabel(d, "ZUMRA2.5", 0x0C, true); }, false,
                        nullptr, {}},
        RecognitionCase{"EmptyDisk", [](auto&) {}, false, nullptr, {}}),
    test_names::RowName());

// The probe lines of each family, written out in full: the area-label line
// carries area 1's base (63 on these disks) in hexadecimal.
struct TraceCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> build;
    // The full expected trace text, line endings included.
    std::string trace;
};

class RecognitionTrace : public ::testing::TestWithParam<TraceCase> {};

TEST_P(RecognitionTrace, TracesEachProbe) {
    const TraceCase& c = GetParam();
    MemoryDrives drives;
    drives.drive(0) = std::vector<uint8_t>(512);
    c.build(drives.drive(0));
    TNoxTool tool(drives);
    // Gathers what the probe writes.
    TraceLines trace;
    tool.DetectDisk(0);
    EXPECT_EQ(trace.text, c.trace);
}

// Each probe line is padded to a fixed width and ends with its verdict, "OK " or "NG ", and tag
// and label matches add the pair that matched.
const std::string k5802Probe = "disk( 0) check 5802/5805/5808          LBA = 0x0            ";
const std::string kTagProbe = "disk( 0) check 6203/ 6205/ 4706/ 4708       LBA = 0x0          ";
const std::string kLabelProbe = "disk( 0) check 6411/ 6413            LBA = 0x3F             ";

// Probes run in order: signature, tag, label. A failed probe moves on to the next. Once one
// matches, later probes print no probe line, only a "both … matched" line for each that also
// matches, naming the first as taken. An unknown label ends with three NG lines.
INSTANTIATE_TEST_SUITE_P(
    Disks, RecognitionTrace,
    ::testing::Values(
        TraceCase{.name = "Disk5802", .build = signature5802, .trace = k5802Probe + "OK \n"},
        TraceCase{.name = "DefaultTag",
                  .build = [](auto& d) { putTag(d, 8192, 0, "ZUMRA2.1"); },
                  .trace = k5802Probe + "NG \n" + kTagProbe + "OK, 6203/6205 \n"},
        TraceCase{.name = "WideTag",
                  .build = [](auto& d) { putTag(d, 8192, 0, "ZUMRA3.3"); },
                  .trace = k5802Probe + "NG \n" + kTagProbe + "OK, 4706/4708 \n"},
        TraceCase{.name = "AreaLabel",
                  .build = [](auto& d) { areaLabel(d, "ZUMRA2.9", 0x83, false); },
                  .trace = k5802Probe + "NG \n" + kTagProbe + "NG \n" + kLabelProbe + "OK, 6411/6413\n"},
        TraceCase{.name = "UnknownLabel",
                  .build = [](auto& d) { areaLabel(d, "ZUMRA2.5", 0x83, false); },
                  .trace = k5802Probe + "NG \n" + kTagProbe + "NG \n" + kLabelProbe + "NG \n"},
        // A disk with the marks of several families keeps the first and names each later one it also matches.
        TraceCase{.name = "SignatureTagAndLabel",
                  .build =
                      [](auto& d) {
                          areaLabel(d, "ZUMRA2.7", 0x83, false);
                          // The signature fills bytes 0 to 3 of sector 0, clear of the label's tag
                          // at 256 and the table at 446, so all three marks coexist.
                          signature5802(d);
                          putTag(d, 8192, 0, "ZUMRA2.1");
                      },
                  .trace = k5802Probe + "OK \n" +
                           "disk( 0) both 5802/5805/5808 and 6203/6205 matched, 5802/5805/5808 taken \n" +
                           "disk( 0) both 5802/5805/5808 and 6411/6413 matched, 5802/5805/5808 taken \n"},
        TraceCase{.name = "WideTagAndLabel",
                  .build =
                      [](auto& d) {
                          areaLabel(d, "ZUMRA2.9", 0x83, false);
                          // The tag in sector 8192 leaves sector 0's label intact.
                          putTag(d, 8192, 0, "ZUMRA3.3");
                      },
                  .trace = k5802Probe + "NG \n" + kTagProbe + "OK, 4706/4708 \n" +
                           "disk( 0) both 4706/4708 and 6411/6413 matched, 4706/4708 taken \n"}),
    test_names::RowName());

TEST(Recognition, TracesADriveThatCannotBeRead) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    TraceLines trace;
    // Drive 1 was never given bytes, so the probe reports no disk and nothing else.
    tool.DetectDisk(1);
    EXPECT_EQ(trace.text, "device 1 : no disk \n");
}

TEST(Recognition, AReprobedSlotForgetsTheWideDisk) {
    MemoryDrives drives;
    drives.drive(2) = std::vector<uint8_t>(512);
    putTag(drives.drive(2), 8192, 0, "ZUMRA3.3");
    TNoxTool tool(drives);
    ASSERT_TRUE(tool.DetectDisk(2));
    ASSERT_EQ(tool.DriveFamily[2], &storage::kWideDiskFamily);
    // The new tag has the old one's length, so it overwrites it and its zero lands in the same
    // place.
    putTag(drives.drive(2), 8192, 0, "ZUMRA2.1");
    ASSERT_TRUE(tool.DetectDisk(2));
    // The second probe replaces the wide family with the default one for both the drive and the
    // tool.
    EXPECT_EQ(tool.DriveFamily[2], &storage::kDefaultDiskFamily);
    EXPECT_EQ(tool.DiskFamily, &storage::kDefaultDiskFamily);
}

// Only probed drives have a family: drive 20 has no area record, and no
// flag table has room for it.
TEST(Recognition, DrivesOutsideTheProbedOnesHaveNoFamily) {
    MemoryDrives drives;
    TNoxTool tool(drives);
    // Each of these, negative or past the probed range, gets the default family.
    for (int drive : {-1, 20, 21, 1000}) {
        EXPECT_EQ(&tool.familyOf(drive), &storage::kDefaultDiskFamily) << drive;
    }
}

TEST(Recognition, RefusesDrivesWithoutAnAreaRecord) {
    MemoryDrives drives;
    drives.drive(20) = std::vector<uint8_t>(512);
    putTag(drives.drive(20), 8192, 0, "ZUMRA2.1");
    TNoxTool tool(drives);
    // The tag is present yet the drive is refused; drive -1 is refused too.
    EXPECT_FALSE(tool.DetectDisk(20));
    EXPECT_FALSE(tool.DetectDisk(-1));
}

TEST(DriveSectors, CountsWholeCylindersAndClampsHugeDisks) {
    MemoryDrives drives;
    drives.drive(0) = std::vector<uint8_t>(512);
    // Three cylinders plus 100 bytes give 3 × 16065 = 48195 sectors; the extra bytes are dropped.
    drives.reportSize(0, 3 * kCylinderBytes + 100);
    drives.drive(1) = std::vector<uint8_t>(512);
    drives.reportSize(1, 3ull << 40);  // 3 TiB
    TNoxTool tool(drives);
    EXPECT_EQ(tool.DriveSectors(0), 3 * kSectorsPerCylinder);
    // 3 TiB is 6,442,450,944 sectors, more than 32 bits hold, so the count is clamped to
    // 0xFFFFFFFF.
    EXPECT_EQ(tool.DriveSectors(1), 0xFFFFFFFFu);
    EXPECT_EQ(tool.DriveSectors(5), 0u);  // no geometry to be had
}

}  // namespace
