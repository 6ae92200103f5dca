// Filing rows by recording type, and entry sizes.
#include <gtest/gtest.h>

#include <vector>

#include "storage/TypeIndex.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/common/CaseNames.h"

namespace {

using test_names::PrintTo;

// Holds one array of kIndexListCapacity entries for each type list, with a count per list that
// starts at zero.
struct Lists {
    TIndexListArrays lists;
    TIndexCounts counts{};
    Lists() {
        for (auto& list : lists) list = std::make_unique<int32_t[]>(kIndexListCapacity);
    }
    // Copies only the first counts[type] entries, the rows filed so far.
    std::vector<int32_t> list(int type) const { return {lists[type].get(), lists[type].get() + counts[type]}; }
};

struct FilingCase {
    const char* name;
    const storage::RecorderFamily* family;
    size_t rowBytes;
    size_t offset;  // where the test writes the row's type field
    uint32_t value;
    std::vector<int> types;  // lists besides 0 that hold the row
};

class Filing : public ::testing::TestWithParam<FilingCase> {};

TEST_P(Filing, PutsTheRowInListZeroAndInEachOfItsTypes) {
    const FilingCase& c = GetParam();
    std::vector<uint8_t> table(2 * c.rowBytes, 0);
    // Row 0 is a decoy of type 0; row 1 carries the case's field.
    uint8_t* row = table.data() + c.rowBytes;
    // The field is one byte for the default family, a 16-bit little-endian word for the wide
    // family and a 32-bit word for the 5802 family.
    if (c.family == &storage::kDefaultDiskFamily) row[c.offset] = static_cast<uint8_t>(c.value);
    else if (c.family == &storage::kWideDiskFamily) records::putLe16(row + c.offset, static_cast<uint16_t>(c.value));
    else records::putLe32(row + c.offset, c.value);
    // An all-zero row would count as type 0 or flag 0 and go to list 1, so the decoy gets an
    // out-of-range type byte or a set flag to keep it in list 0 only.
    if (c.family == &storage::kDefaultDiskFamily) table[6] = 0xFF;
    if (c.family == &storage::kDisk5802Family) records::putLe32(table.data() + 176, 1);

    Lists lists;
    sortDiskRowsByType(*c.family, table, 2, lists.lists, lists.counts);
    // List 0 holds every row in table order, whatever its type.
    EXPECT_EQ(lists.list(0), (std::vector<int32_t>{0, 1}));
    for (int type = 1; type < kRecTypeCount; ++type) {
        const bool expected = std::find(c.types.begin(), c.types.end(), type) != c.types.end();
        EXPECT_EQ(lists.list(type), expected ? std::vector<int32_t>{1} : std::vector<int32_t>{}) << "type " << type;
    }
}

// Default type bytes 0, 2 and 3 go to lists 1, 3 and 4, and 9 goes to none; the wide family has
// separate fields at 32, 34 and 36 for lists 1, 4 and 2; a 5802 flag of 0 goes to list 1 and any
// other value to none.
INSTANTIATE_TEST_SUITE_P(
    Rows, Filing,
    ::testing::Values(FilingCase{"DefaultManual", &storage::kDefaultDiskFamily, 128, 6, 0, {1}},
                      FilingCase{"DefaultRecIn", &storage::kDefaultDiskFamily, 128, 6, 2, {3}},
                      FilingCase{"DefaultTimer", &storage::kDefaultDiskFamily, 128, 6, 3, {4}},
                      FilingCase{"DefaultTypeByteOutOfRange", &storage::kDefaultDiskFamily, 128, 6, 9, {}},
                      FilingCase{"WideManual", &storage::kWideDiskFamily, 256, 32, 1, {1}},
                      FilingCase{"WideTimer", &storage::kWideDiskFamily, 256, 34, 7, {4}},
                      FilingCase{"WideAlarm", &storage::kWideDiskFamily, 256, 36, 1, {2}},
                      FilingCase{"Row5802Flag0", &storage::kDisk5802Family, 184, 176, 0, {1}},
                      FilingCase{"Row5802FlagSet", &storage::kDisk5802Family, 184, 176, 5, {}}),
    test_names::RowName());

TEST(Filing, AWideRowCanCarrySeveralTypes) {
    std::vector<uint8_t> row(256, 0);
    records::putLe16(row.data() + 32, 1);
    records::putLe16(row.data() + 34, 1);
    Lists lists;
    sortDiskRowsByType(storage::kWideDiskFamily, row, 1, lists.lists, lists.counts);
    // Fields 32 and 34 both set file the single row in lists 0, 1 and 4.
    EXPECT_EQ(lists.counts, (TIndexCounts{1, 1, 0, 0, 1}));
}

TEST(Filing, FullListsDropFurtherRows) {
    Lists lists;
    // The mask 1u << 1 names list 1; the five extra rows are dropped from list 0 and list 1 alike,
    // so the earliest rows are the ones kept.
    for (int32_t i = 0; i < kIndexListCapacity + 5; ++i) appendRowByType(lists.lists, lists.counts, i, 1u << 1);
    EXPECT_EQ(lists.counts[0], kIndexListCapacity);
    EXPECT_EQ(lists.counts[1], kIndexListCapacity);
    EXPECT_EQ(lists.lists[1][kIndexListCapacity - 1], kIndexListCapacity - 1);
}

TEST(Filing, FileRowsAreFiledAfreshByTheirStartType) {
    std::vector<TVodFileRow> rows(3);
    rows[0].StartTime.Type = 1;
    rows[1].StartTime.Type = 3;
    rows[2].StartTime.Type = 200;
    Lists lists;
    lists.counts.fill(7);  // what a previous folder left
    // The counts start from zero again, and start type n goes to list n + 1: 1 goes to list 2, 3
    // to list 4, and 200 to none.
    sortFileRowsByType(rows, lists.lists, lists.counts);
    EXPECT_EQ(lists.list(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(lists.list(2), (std::vector<int32_t>{0}));
    EXPECT_EQ(lists.list(4), (std::vector<int32_t>{1}));
    EXPECT_EQ(lists.counts[1] + lists.counts[3], 0);
}

TEST(EntrySize, CountsFourKilobyteUnitsAndWrapsOverTheEndOfArea1) {
    TDriveArea area{};
    area.Area1Base = 8192;
    area.Area1Size = 1000000;
    // Sizes count units of 8 sectors: 800 sectors give 100.
    EXPECT_EQ(entrySizeUnits(100, 900, area), 100u);
    // Seven sectors round down to no unit.
    EXPECT_EQ(entrySizeUnits(100, 107, area), 0u);
    // From sector 990000 to the area's end, then from the first data block at 16384 to 20480.
    EXPECT_EQ(entrySizeUnits(990000, 20480, area), (1000000u - 990000u + 20480u - 16384u) / 8);
    // An end equal to the start is taken as a full wrap over the area's end, not as an empty
    // entry.
    EXPECT_EQ(entrySizeUnits(5000, 5000, area), (1000000u - 5000u + 5000u - 16384u) / 8);
}

}  // namespace
