// The readers that take a field from raw bytes by offsetof rely on each
// record's member sitting at the byte its field list names; the field list's
// own compile-time check only sees that the listed places tile the record.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "storage/records/BlockHeader5802.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Mpeg4Block.h"
#include "storage/records/PictureRecord.h"
#include "storage/records/RecTime.h"

namespace {

template <class Record>
void expectMembersAtTheirListedPlaces(const char* name) {
    SCOPED_TRACE(name);
    static const Record record{};
    const auto* base = reinterpret_cast<const char*>(&record);
    int field = 0;
    Record::fields([&](auto member, size_t offset) {
        const auto* at = reinterpret_cast<const char*>(&(record.*member));
        EXPECT_EQ(size_t(at - base), offset) << "field " << field;
        ++field;
    });
    EXPECT_GT(field, 0);
}

}  // namespace

TEST(FieldPlaces, EveryListedFieldIsWhereTheRecordHoldsIt) {
    expectMembersAtTheirListedPlaces<TRecTime>("TRecTime");
    expectMembersAtTheirListedPlaces<TRecTime2000>("TRecTime2000");
    expectMembersAtTheirListedPlaces<TPictureItem>("TPictureItem");
    expectMembersAtTheirListedPlaces<TBlockHeader>("TBlockHeader");
    expectMembersAtTheirListedPlaces<TWidePictureItem>("TWidePictureItem");
    expectMembersAtTheirListedPlaces<TWideBlockHeader>("TWideBlockHeader");
    expectMembersAtTheirListedPlaces<TStreamItem5802>("TStreamItem5802");
    expectMembersAtTheirListedPlaces<TBlockHeader5802>("TBlockHeader5802");
    expectMembersAtTheirListedPlaces<TIndexHeader>("TIndexHeader");
    expectMembersAtTheirListedPlaces<TEntryRow>("TEntryRow");
    expectMembersAtTheirListedPlaces<TEntryRowWide>("TEntryRowWide");
    expectMembersAtTheirListedPlaces<TEntryRow5802>("TEntryRow5802");
    expectMembersAtTheirListedPlaces<TAlarmRecord5802>("TAlarmRecord5802");
    expectMembersAtTheirListedPlaces<TMpeg4Block>("TMpeg4Block");
    expectMembersAtTheirListedPlaces<TPictureRecord>("TPictureRecord");
    expectMembersAtTheirListedPlaces<TPictureSelectFields>("TPictureSelectFields");
}
