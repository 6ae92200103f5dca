// The picture items of a 5802 stream header count their sectors from the
// header's base sector, which need not be the header's own sector. The
// written stream is moved onto other base sectors (the items moved with
// them, so the pictures stay where they are) and every reader of the items
// must still find the pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/gorsel/Gorsel.h"
#include "storage/records/BlockHeader5802.h"
#include "storage/records/IndexRecords.h"
#include "tests/storage/ImageFiles.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

using mediawriter::StreamRecording5802;
using mediawriter::WrittenStream5802;

// Gives every header of the image the base sector `shift` sectors from its own.
void shiftBaseSectors(std::vector<uint8_t>& image, const WrittenStream5802& stream, int shift) {
    for (const auto& written : stream.headers) {
        uint8_t* bytes = image.data() + size_t(written.sector) * 512;
        TBlockHeader5802 header = TBlockHeader5802::read({bytes, 512}).value();
        header.BaseSector = written.sector + shift;
        for (TStreamItem5802& item : header.Items) {
            if (item.Kind != 0) item.SectorOffset = static_cast<int16_t>(item.SectorOffset - shift);
        }
        header.write(bytes);
    }
}

TEST(StreamBaseSector, TheWalkFindsTheFirstPictureWhereverTheBaseSectorLies) {
    for (int shift : {0, -7, 3}) {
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
            stream = writer.addRecording(recording);
            writer.finish();
        }
        std::vector<uint8_t> image = readImageFile(dir.file("5802.img"));
        shiftBaseSectors(image, stream, shift);
        writeImageFile(dir.file("5802.img"), image);

        DriveList drives(dir.file("5802.img"));
        std::vector<uint8_t> rows(736000), alarms(320000);
        unsigned int rowBytes = rows.size();
        unsigned int alarmBytes = alarms.size();
        ASSERT_GT(GetQuillonListFrom5802(0, rows.data(), &rowBytes, alarms.data(), &alarmBytes, 1, 0), 0);
        ASSERT_EQ(rowBytes, TEntryRow5802::kBytes) << "shift " << shift;
        const TEntryRow5802 row = TEntryRow5802::read(rows).value();
        EXPECT_EQ(row.FirstSector + row.FirstPictureOffset, stream.headers[0].pictureSectors[0]) << "shift " << shift;
    }
}

}  // namespace
