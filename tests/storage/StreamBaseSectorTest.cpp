// The picture items of a 5802 stream header count their sectors from the
// header's base sector, which need not be the header's own sector. Streams
// written with base sectors before, at and after their headers must all give
// the pictures where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/gorsel/Gorsel.h"
#include "storage/records/IndexRecords.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

using mediawriter::StreamRecording5802;
using mediawriter::WrittenStream5802;

TEST(StreamBaseSector, TheWalkFindsTheFirstPictureWhereverTheBaseSectorLies) {
    for (const int16_t before : {0, 7, -3}) {
        ScratchDir dir;
        WrittenStream5802 stream;
        {
            mediawriter::Disk5802Options options;
            options.sizeBytes = 64ull << 20;
            mediawriter::Disk5802Writer disk(dir.file("5802.img"), options);
            disk.finish();
            mediawriter::Stream5802Writer writer(disk.image());
            StreamRecording5802 recording;
            recording.headers = 4;
            recording.baseSectorsBeforeHeader = before;
            stream = writer.addRecording(recording);
            writer.finish();
        }
        DriveList drives(dir.file("5802.img"));
        std::vector<uint8_t> rows(736000), alarms(320000);
        unsigned int rowBytes = rows.size();
        unsigned int alarmBytes = alarms.size();
        ASSERT_GT(GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0), 0);
        ASSERT_EQ(rowBytes, TEntryRow5802::kBytes) << before << " sectors before";
        const TEntryRow5802 row = TEntryRow5802::read(rows).value();
        EXPECT_EQ(row.FirstSector + row.FirstPictureOffset, stream.headers[0].pictureSectors[0]) << before << " sectors before";
    }
}

}  // namespace
