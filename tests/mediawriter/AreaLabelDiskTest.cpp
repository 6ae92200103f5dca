// Area-label disks: the label inside the master boot record, the partition
// table that places area 2, the area-2 label and area 2's index, whose rows
// count sectors from the area-2 base.
#include <gtest/gtest.h>

#include "tests/mediawriter/TestFiles.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

using namespace mediawriter_test;
using mediawriter::DefaultDiskWriter;
using mediawriter::Recording;

// Two pictures with every other setting left at its default.
Recording oneBlockRecording() {
    Recording r;
    r.pictures = 2;
    return r;
}

// A 4 GiB image with an area label and an area 2, holding one recording in each area.
TEST(AreaLabelDisk, SectorZeroCarriesLabelAndPartitionTable) {
    TempDir scratch;
    DefaultDiskWriter disk(scratch.file("label.img"), {.sizeBytes = 4ull << 30, .areaLabel = true, .area2 = true});
    const auto first = disk.area1().addRecording(oneBlockRecording());
    const auto second = disk.area2().addRecording(oneBlockRecording());
    disk.finish();
    const std::string path = disk.image().path();
    const uint32_t base = disk.area2Base();
    // The whole-drive sector count that the second partition entry must end at, checked at the
    // base + length + 63 comparison below.
    const uint32_t driveSectors = uint32_t((4ull << 30) / 8225280 * 16065);

    const auto mbr = readSectors(path, 0);
    EXPECT_EQ(textAt(mbr, 256, 9), std::string("ZUMRA4.0\0", 9));
    EXPECT_EQ(u32At(mbr, 276), 64u);  // area 1 base
    EXPECT_EQ(u32At(mbr, 280), 73u);  // area 1 index sector
    // The first entry ends exactly where area 2 begins, and the second starts 63 sectors past the
    // base and runs to the end of the drive.
    EXPECT_EQ(u32At(mbr, 458) + 63, base);  // area 1 ends where area 2 begins
    EXPECT_EQ(mbr[466], 0x0C);
    EXPECT_EQ(u32At(mbr, 470), base + 63);
    EXPECT_EQ(base + u32At(mbr, 474) + 63, driveSectors);
    EXPECT_EQ(mbr[510], 0x55);
    EXPECT_EQ(mbr[511], 0xAA);
    // The area-2 base is aligned to 4096 sectors.
    EXPECT_EQ(base % 4096, 0u);

    // The area-2 label sits at the same offset from its base as area 1's label does (sector 64),
    // and its index lies 73 sectors from that base.
    const auto area2Label = readSectors(path, base + 64);
    EXPECT_EQ(textAt(area2Label, 256, 8), "ZUMRA4.0");
    const uint32_t area2Index = u32At(area2Label, 280);
    EXPECT_EQ(area2Index, 73u);

    const auto index1 = readSectors(path, 73);
    EXPECT_EQ(u32At(index1, 4), 1u);
    EXPECT_EQ(u32At(readSectors(path, 74), 16), first.firstSector());
    EXPECT_EQ(first.firstSector(), 64u + 8192);  // area 1's data: 8192 sectors after its base

    const auto index2 = readSectors(path, base + area2Index);
    EXPECT_EQ(u32At(index2, 4), 1u);
    EXPECT_EQ(u32At(index2, 8), 0u);
    const auto row = readSectors(path, base + area2Index + 1);
    // Area-2 rows count sectors relative to the base, so adding the base back gives the
    // recording's absolute first sector and, since endSector is one past the end, its last sector.
    EXPECT_EQ(u32At(row, 16) + base, second.firstSector());
    EXPECT_EQ(u32At(row, 20) + base, second.endSector() - 1);
    EXPECT_EQ(second.firstSector(), base + 64 + 8192);
    EXPECT_EQ(textAt(readSectors(path, second.firstSector()), 0, 1), std::string(1, '\0'));  // block byte 0
    EXPECT_EQ(readSectors(path, second.firstSector())[3], 'S');
}

// Covers three variants: an overridden tag and partition type, an area-2 tag given alone, and a
// single-area disk. In the single-area disk the second entry's type is 0, area 1 runs to the end
// of the drive, and asking for area2() throws.
TEST(AreaLabelDisk, LabelVariantsAreWrittenAsAsked) {
    TempDir scratch;
    DefaultDiskWriter otherType(scratch.file("type.img"),
                                {.areaLabel = true, .labelTag = "ZUMRA2.7", .area2 = true, .area2PartitionType = 0x07});
    otherType.finish();
    const auto mbr = readSectors(otherType.image().path(), 0);
    EXPECT_EQ(textAt(mbr, 256, 9), std::string("ZUMRA2.7\0", 9));
    EXPECT_EQ(mbr[466], 0x07);

    DefaultDiskWriter noLabel(scratch.file("nolabel.img"), {.areaLabel = true, .area2 = true, .area2LabelTag = "ZUMRA3.9"});
    noLabel.finish();
    EXPECT_EQ(textAt(readSectors(noLabel.image().path(), noLabel.area2Base() + 64), 256, 8), "ZUMRA3.9");

    DefaultDiskWriter single(scratch.file("single.img"), {.areaLabel = true});
    single.finish();
    const auto singleMbr = readSectors(single.image().path(), 0);
    EXPECT_EQ(singleMbr[466], 0);
    EXPECT_EQ(u32At(singleMbr, 458) + 63, single.image().driveSectors());
    EXPECT_THROW(single.area2(), std::logic_error);
}

}  // namespace
