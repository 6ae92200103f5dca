// The picture fetch without the form: its ports over plain values and a
// recorder image on the in-memory drive, whose transfers are counted. A row
// click reads its entry's first header and first picture once and draws
// that record, in the split views too; the fetches after it place each
// position in its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "shell/PictureFetch.h"
#include "storage/MemoryDrives.h"
#include "storage/TNoxTool.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/storage/RecorderImage.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"

namespace {

using storage_test::ImagePicture;
using storage_test::ImageRecording;

constexpr int kDrive = 0;

// The form as plain values: the bar, the entry's row, and the views, which
// note what they are asked to draw.
class FakeForm : public shell::FetchSite, public shell::FetchBar, public shell::FetchViews {
public:
    struct Drawn {
        uint32_t sector = 0;  // where the fetch read the picture
        std::vector<uint8_t> record;
    };

    FakeForm(const ImageRecording& recording, int32_t maximum) : maximum_(maximum) {
        source_.createTables();
        source_.CurDisk = kDrive;
        source_.DiskIndexCounts[0] = 1;
        source_.DiskIndexLists[0][0] = 0;
        records::putLe32(source_.EntryTable.data() + 16, recording.firstSector);
        records::putLe32(source_.EntryTable.data() + 20, recording.lastSector);
        position_.EntryStart = recording.firstSector;
        position_.EntryEnd = recording.lastSector;
    }

    shell::FetchPath path() const override { return fetchPath; }
    const MarletSource& source() const override { return source_; }
    const MarletPosition& positionState() const override { return position_; }
    const MarletPlayback& playback() const override { return playback_; }
    uint32_t muxType() const override { return 0; }
    void applyFrameInterval() override {}
    void applyWideInterval() override {}
    void passPictureTelemetry(std::span<const uint8_t>) override {}
    void passMpeg4GpsText(std::span<const uint8_t>) override {}
    void ShowSignalIcons(uint8_t) override {}
    std::span<const uint8_t> mpeg4BlockHeader() const override { return {}; }
    std::span<const uint8_t> heldMpeg4Record(int, const std::string&, uint32_t) const override { return {}; }
    void PlayAudioBlock(std::span<const uint8_t>) override {}
    void showNextStreamHeader() override {}

    int32_t position() const override { return value_; }
    int32_t minimum() const override { return 0; }
    int32_t maximum() const override { return maximum_; }
    void placeQuietly(int32_t position) override { value_ = std::clamp(position, 0, maximum_); }

    void clearPictureArea() override {}
    int ShowDiskJpegChannel(const shell::FetchedPicture& picture) override { return draw(picture); }
    int ShowFileJpeg(const shell::FetchedPicture& picture) override { return draw(picture); }
    int ShowFileEightChannel(const shell::FetchedPicture& picture) override { return draw(picture); }
    int ShowMuxPicture(const shell::FetchedPicture& picture) override { return draw(picture); }
    int ShowDiskEightChannel(const shell::FetchedPicture& picture) override { return draw(picture); }
    void ShowStreamPictures(std::span<const shell::FetchedPicture> pictures) override {
        for (const shell::FetchedPicture& picture : pictures) draw(picture);
    }
    void takePictureSizeCode(int sizeCode) override { PictureSizeCode = sizeCode; }
    int DecodeDiskMpeg4(int, uint32_t, int) override { return -1; }
    int DecodeFileMpeg4(int, uint32_t, int) override { return -1; }
    void DrawMpeg4Channel(int, uint32_t) override {}
    void DrawMpeg4Picture(int, uint32_t) override {}
    void pictureDrawn() override { ++wholeDraws; }

    // The bar moved by the operator: the fetch runs when the position changes.
    void move(shell::PictureFetch& fetch, int32_t position) {
        if (position == value_) return;
        value_ = position;
        fetch.fetch();
    }

    shell::FetchPath fetchPath = shell::FetchPath::Default;
    std::vector<Drawn> drawn;
    int PictureSizeCode = 0;
    int wholeDraws = 0;

private:
    int draw(const shell::FetchedPicture& picture) {
        const std::span<const uint8_t> record = picture.record.bytes();
        drawn.push_back({.sector = picture.sector, .record = std::vector<uint8_t>(record.begin(), record.end())});
        return picture.sizeCode;
    }

    MarletSource source_;
    MarletPosition position_;
    MarletPlayback playback_;
    int32_t value_ = 0;
    int32_t maximum_;
};

// The sectors a transfer covers.
struct SectorSpan {
    uint64_t first;
    uint64_t end;  // exclusive
};

SectorSpan spanOf(const MemoryDrives::Transfer& t) { return {t.byteOffset / 512, (t.byteOffset + t.bytes + 511) / 512}; }

class FetchReads : public ::testing::Test {
protected:
    void SetUp() override {
        storage_test::RecorderImage image;
        // Block 0: an audio part and three pictures; block 1: two pictures.
        recording_ = image.add({.picturesPerBlock = {3, 2}, .audio = true});
        drives_.drive(kDrive) = image.bytes();
        drives_.drive(kDrive).resize(drives_.drive(kDrive).size() + 8 * 4096 * 512);
    }

    MemoryDrives drives_;
    ImageRecording recording_;
    TRecordingFacts facts;
};

TEST_F(FetchReads, ARowClickReadsTheFirstHeaderAndPictureOnceAndDrawsThatRecord) {
    TNoxTool tool(drives_);
    FakeForm form(recording_, 599);
    shell::PictureFetch fetch(tool, facts, form, form, form);
    drives_.clearTransfers();

    const shell::EntryStart start = fetch.readDiskEntry(kDrive, recording_.firstSector, recording_.lastSector);
    fetch.showEntryStart();

    const ImagePicture& first = recording_.blocks[0].pictures[0];
    EXPECT_EQ(start.firstSector, recording_.firstSector);
    EXPECT_EQ(start.sizeCode, 5);
    EXPECT_EQ(form.PictureSizeCode, 5);
    int headerReads = 0;
    int pictureReads = 0;
    for (const MemoryDrives::Transfer& t : drives_.transfers()) {
        ASSERT_FALSE(t.write);
        const SectorSpan span = spanOf(t);
        if (span.first == recording_.firstSector) {
            ++headerReads;
            EXPECT_LE(span.end, recording_.firstSector + 4u);
        } else if (span.first == first.sector) {
            ++pictureReads;
        } else {
            // The rest of the picture's record, behind its first sector.
            EXPECT_EQ(span.first, first.sector + 1u);
        }
    }
    EXPECT_EQ(headerReads, 1);
    EXPECT_EQ(pictureReads, 1);
    EXPECT_LE(drives_.transfers().size(), 3u);
    // The record drawn is the first picture's: its own time at byte 12.
    ASSERT_EQ(form.drawn.size(), 1u);
    ASSERT_GE(form.drawn[0].record.size(), 20u);
    EXPECT_EQ(form.drawn[0].record[16], first.time.minute);
    EXPECT_EQ(form.drawn[0].record[19], first.time.second);
    EXPECT_EQ(fetch.readState().CurPicAddr, first.sector);
    EXPECT_EQ(form.wholeDraws, 1);
    EXPECT_EQ(fetch.lastScrollPos(), 0);
}

// After the click the fetches are later ones: each position shows the
// picture the position names, the first block's too, whichever way the bar
// goes; only a block that cannot be read makes a first fetch show a block's
// first picture.
TEST_F(FetchReads, EachPositionAfterTheClickShowsItsOwnPicture) {
    TNoxTool tool(drives_);
    FakeForm form(recording_, 599);
    shell::PictureFetch fetch(tool, facts, form, form, form);
    fetch.readDiskEntry(kDrive, recording_.firstSector, recording_.lastSector);
    fetch.showEntryStart();
    const std::vector<ImagePicture>& block0 = recording_.blocks[0].pictures;
    const std::vector<ImagePicture>& block1 = recording_.blocks[1].pictures;
    // Four items in block 0 (the audio part first), 75 positions each; three in block 1, 100 each.
    struct Step {
        int position;
        uint32_t sector;
    };
    const Step steps[] = {{74, block0[0].sector},  {75, block0[0].sector},  {150, block0[1].sector},
                          {299, block0[2].sector}, {300, block1[0].sector}, {599, block1[1].sector},
                          {150, block0[1].sector}, {1, block0[0].sector},   {0, block0[0].sector}};
    for (const Step& step : steps) {
        form.move(fetch, step.position);
        SCOPED_TRACE(step.position);
        ASSERT_FALSE(form.drawn.empty());
        EXPECT_EQ(form.drawn.back().sector, step.sector);
        EXPECT_EQ(fetch.readState().CurPicAddr, step.sector);
    }

    // A selection that drew nothing: the next fetch is the entry's first, and
    // still shows the picture at its position.
    fetch.startEntry();
    form.move(fetch, 200);
    EXPECT_EQ(form.drawn.back().sector, block0[1].sector);
}

// A block whose only item is its audio part holds no picture: the fetch
// (its audio step too) and the redraw take the same item there, item 0, and
// the same address; the block before still gives item 0's place to item 1.
TEST(FetchOfAnAudioOnlyBlock, TheFetchAndTheRedrawTakeTheSameItem) {
    storage_test::RecorderImage image;
    const ImageRecording recording = image.add({.picturesPerBlock = {2, 0}, .audio = true});
    MemoryDrives drives;
    drives.drive(kDrive) = image.bytes();
    TNoxTool tool(drives);
    TRecordingFacts facts;
    FakeForm form(recording, 599);
    shell::PictureFetch fetch(tool, facts, form, form, form);
    fetch.readDiskEntry(kDrive, recording.firstSector, recording.lastSector);
    fetch.showEntryStart();
    struct Step {
        int position;
        uint32_t item;
    };
    for (const Step step : {Step{300, 0}, Step{450, 0}, Step{599, 0}, Step{1, 1}}) {
        SCOPED_TRACE(step.position);
        form.move(fetch, step.position);
        const uint32_t fetchedItem = fetch.readState().CurPicture;
        const uint32_t fetchedAddress = fetch.readState().CurPicAddr;
        ASSERT_TRUE(fetch.repaint());
        EXPECT_EQ(fetchedItem, step.item);
        EXPECT_EQ(fetch.readState().CurPicture, fetchedItem);
        EXPECT_EQ(fetch.readState().CurPicAddr, fetchedAddress);
    }
}

// A 5802 row click: the stream header and each of its pictures are read
// once, the first picture too, which the selection read for the standard.
TEST(FetchReadsOf5802, ARowClickReadsTheHeaderAndEachPictureOnce) {
    ScratchDir dir;
    const std::string path = dir.file("5802.img");
    mediawriter::WrittenStream5802 written;
    {
        mediawriter::Disk5802Writer disk(path, {.sizeBytes = 8ull << 20});
        mediawriter::Stream5802Writer streams(disk.image());
        disk.finish();
        mediawriter::StreamRecording5802 recording;
        recording.headers = 2;
        recording.audio = false;
        written = streams.addRecording(recording);
        streams.finish();
    }
    MemoryDrives drives;
    std::ifstream image(path, std::ios::binary);
    drives.drive(kDrive).assign(std::istreambuf_iterator<char>(image), std::istreambuf_iterator<char>());
    TNoxTool tool(drives);
    tool.Disk5802Flags[kDrive] = 1;  // as recognition leaves it
    TRecordingFacts facts;
    FakeForm form(ImageRecording{}, 2);
    form.fetchPath = shell::FetchPath::Stream5802;
    shell::PictureFetch fetch(tool, facts, form, form, form);
    drives.clearTransfers();

    const mediawriter::WrittenHeader5802& header = written.headers[0];
    ASSERT_EQ(header.pictureSectors.size(), 4u);
    fetch.readStreamEntry(kDrive, header.sector);
    fetch.showEntryStart();

    std::vector<uint32_t> drawn;
    for (const FakeForm::Drawn& picture : form.drawn) drawn.push_back(picture.sector);
    EXPECT_EQ(drawn, header.pictureSectors);
    const std::vector<MemoryDrives::Transfer>& transfers = drives.transfers();
    for (size_t a = 0; a < transfers.size(); ++a) {
        for (size_t b = a + 1; b < transfers.size(); ++b) {
            const SectorSpan first = spanOf(transfers[a]);
            const SectorSpan second = spanOf(transfers[b]);
            EXPECT_TRUE(first.end <= second.first || second.end <= first.first)
                << "sectors " << first.first << ".." << first.end << " read again";
        }
    }
}

}  // namespace
