// The picture fetch without the form: its ports over plain values and a
// recorder image on the in-memory drive, or recording files, whose transfers
// are counted. A row click reads its entry's first header and first picture
// once and draws that record, in the split views too; the fetches after it
// place each position in its block, and the later frames of an MPEG-4 group
// come from the record its decoding read.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "display/Mpeg4DecodeContext.h"
#include "shell/PictureFetch.h"
#include "shell/families/DefaultDiskFamily.h"
#include "shell/families/Disk5802Family.h"
#include "shell/families/RecordingFileFamilies.h"
#include "shell/families/WideDiskFamily.h"
#include "shell/source/SelectionRules.h"
#include "storage/MemoryDrives.h"
#include "storage/RecordingReach.h"
#include "storage/StreamSeek.h"
#include "storage/TNoxTool.h"
#include "storage/VodFileRow.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/common/CaseNames.h"
#include "tests/storage/RecorderImage.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/RecTimeMath.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

using storage_test::ImagePicture;
using storage_test::ImageRecording;

constexpr int kDrive = 0;

// The form as plain values: the bar, the entry's row, and the views, which
// note what they are asked to draw.
class FakeForm : public shell::FetchSite, public shell::PositionBar, public shell::FetchViews {
public:
    struct Drawn {
        uint32_t sector = 0;  // where the fetch read the picture
        std::vector<uint8_t> record;
    };

    FakeForm(uint32_t firstSector, uint32_t lastSector, int32_t maximum) : maximum_(maximum) {
        source_.createTables();
        source_.CurDisk = kDrive;
        source_.DiskIndexCounts[0] = 1;
        source_.DiskIndexLists[0][0] = 0;
        records::putLe32(source_.EntryTable.data() + 16, firstSector);
        records::putLe32(source_.EntryTable.data() + 20, lastSector);
        position_.EntryStart = firstSector;
        position_.EntryEnd = lastSector;
    }
    FakeForm(const ImageRecording& recording, int32_t maximum)
        : FakeForm(recording.firstSector, recording.lastSector, maximum) {}

    // A 5802 recording as row 0 of the list.
    void list5802Row(const mediawriter::WrittenStream5802& stream) {
        const StreamBounds b{stream.headers.front().positionNumber, stream.headers.back().positionNumber,
                             stream.headers.front().sector, stream.headers.back().sector};
        for (const auto& [field, value] : {std::pair{0, b.LastSector}, std::pair{4, b.FirstSector},
                                           std::pair{8, b.LastPosition}, std::pair{12, b.FirstPosition}})
            records::putLe32(source_.EntryTable5802.data() + field, value);
    }

    // A wide recording as row 0 of the list.
    void listWideRow(const TEntryRowWide& row) {
        row.write(source_.EntryTableWide.data());
        position_.EntryStart = row.FirstSector;
        position_.EntryEnd = row.LastSector;
    }
    // What the selection takes from the read of a wide entry: its reach, and the bar's range over it.
    void takeWideReach(const shell::EntryStart& read) {
        position_.EntryEnd = read.lastSector;
        maximum_ = shell::widePositionMaximum(position_.EntryStart, read.lastSector);
    }

    // File Mode with the one recording file as row 0 of the list.
    void listFile(const TVodFileRow& file) {
        source_.FileEntryTable = {file};
        source_.FileIndexCounts[0] = 1;
        source_.FileIndexLists[0][0] = 0;
        source_.CurEntry = 0;
    }

    const shell::FetchRoad* road() const override { return fetchRoad; }
    const shell::FetchRoad& fileRoad(const TVodFileRow& file) const override {
        return file.NvrFlag ? shell::kNvrFileRoad : shell::kRecordingFileRoad;
    }
    const MarletSource& source() const override { return source_; }
    const MarletPosition& positionState() const override { return position_; }
    const MarletPlayback& playback() const override { return playback_; }
    uint32_t muxType() const override { return 0; }
    int32_t chosenChannel() const override { return 0; }
    void applyFrameInterval() override { ++frameIntervals; }
    void applyWideInterval() override {}
    void passPictureTelemetry(std::span<const uint8_t>) override { ++telemetryPasses; }
    void passMpeg4GpsText(std::span<const uint8_t> gpsPart) override {
        gpsTexts.emplace_back(gpsPart.begin(), gpsPart.end());
    }
    void ShowSignalIcons(uint8_t) override {}
    std::span<const uint8_t> mpeg4BlockHeader() const override {
        return mpeg4 ? mpeg4->Mpeg4BlockHeader() : std::span<const uint8_t>();
    }
    std::span<const uint8_t> heldMpeg4Record(const Mpeg4GroupPlace& place) const override {
        return mpeg4 ? mpeg4->heldRecord(place) : std::span<const uint8_t>();
    }
    void PlayAudioBlock(std::span<const uint8_t>) override {}
    void showNextStreamHeader() override {}

    int32_t position() const override { return value_; }
    int32_t minimum() const override { return 0; }
    int32_t maximum() const override { return maximum_; }
    void setPosition(int32_t position) override { placeQuietly(position); }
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
    void showUnreadable() override {
        PictureSizeCode = -1;
        ++unreadableShown;
    }
    int DecodeMpeg4Group(const shell::FetchedGroup& group) override {
        return mpeg4 ? mpeg4->decodeGroup(group.place, group.record.bytes(), display::kMpeg4Display) : -1;
    }
    void DrawMpeg4Channel() override { ++mpeg4Draws; }
    void DrawMpeg4Picture() override { ++mpeg4Draws; }
    void pictureDrawn() override { ++wholeDraws; }

    // The bar moved by the operator: the fetch runs when the position changes.
    void move(shell::PictureFetch& fetch, int32_t position) {
        if (position == value_) return;
        value_ = position;
        fetch.fetch();
    }

    const shell::FetchRoad* fetchRoad = &shell::kDefaultDiskRoad;
    // The live view's MPEG-4 decoding, when the recording has groups.
    display::Mpeg4DecodeContext* mpeg4 = nullptr;
    std::vector<Drawn> drawn;
    std::vector<std::string> gpsTexts;
    int PictureSizeCode = 0;
    int wholeDraws = 0;
    int unreadableShown = 0;
    int mpeg4Draws = 0;
    // The first fetch of an entry takes the picture interval; a later one passes the picture's telemetry on.
    int frameIntervals = 0;
    int telemetryPasses = 0;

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

    const shell::EntryStart start = shell::readDiskEntry(fetch, kDrive, recording_.firstSector, recording_.lastSector);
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
    // The first position counts as fetched: a fetch there is a later one.
    fetch.fetch();
    EXPECT_EQ(form.frameIntervals, 0);
    EXPECT_EQ(form.telemetryPasses, 1);
}

// After the click the fetches are later ones: each position shows the
// picture the position names, the first block's too, whichever way the bar
// goes; only a block that cannot be read makes a first fetch show a block's
// first picture.
TEST_F(FetchReads, EachPositionAfterTheClickShowsItsOwnPicture) {
    TNoxTool tool(drives_);
    FakeForm form(recording_, 599);
    shell::PictureFetch fetch(tool, facts, form, form, form);
    shell::readDiskEntry(fetch, kDrive, recording_.firstSector, recording_.lastSector);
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
    shell::readDiskEntry(fetch, kDrive, recording.firstSector, recording.lastSector);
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
    tool.DriveFamily[kDrive] = &storage::kDisk5802Family;  // as recognition leaves it
    TRecordingFacts facts;
    FakeForm form(ImageRecording{}, 2);
    form.fetchRoad = &shell::kDisk5802Road;
    shell::PictureFetch fetch(tool, facts, form, form, form);
    drives.clearTransfers();

    const mediawriter::WrittenHeader5802& header = written.headers[0];
    ASSERT_EQ(header.pictureSectors.size(), 4u);
    shell::readStreamEntry(fetch, kDrive, header.sector);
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

// Where the seek finds no header of the recording, the position shows that
// nothing can be read there, never the pictures of the header shown before.
TEST(FetchReadsOf5802, APositionWithoutAHeaderShowsTheRecordingCannotBeRead) {
    ScratchDir dir;
    const std::string path = dir.file("5802.img");
    mediawriter::WrittenStream5802 written;
    {
        mediawriter::Disk5802Writer disk(path, {.sizeBytes = 8ull << 20});
        mediawriter::Stream5802Writer streams(disk.image());
        disk.finish();
        mediawriter::StreamRecording5802 recording;
        recording.headers = 4;
        recording.audio = false;
        written = streams.addRecording(recording);
        streams.finish();
    }
    MemoryDrives drives;
    std::ifstream image(path, std::ios::binary);
    drives.drive(kDrive).assign(std::istreambuf_iterator<char>(image), std::istreambuf_iterator<char>());
    TNoxTool tool(drives);
    tool.DriveFamily[kDrive] = &storage::kDisk5802Family;
    TRecordingFacts facts;
    FakeForm form(ImageRecording{}, 3);
    form.fetchRoad = &shell::kDisk5802Road;
    form.list5802Row(written);
    shell::PictureFetch fetch(tool, facts, form, form, form);
    shell::readStreamEntry(fetch, kDrive, written.headers[0].sector);
    fetch.showEntryStart();
    ASSERT_EQ(form.drawn.size(), written.headers[0].pictureSectors.size());

    // Every header of the recording is gone from the disk.
    for (const mediawriter::WrittenHeader5802& header : written.headers)
        std::fill_n(drives.drive(kDrive).begin() + int64_t(header.sector) * 512, 512, uint8_t(0));
    const size_t drawnBefore = form.drawn.size();
    form.move(fetch, 2);
    EXPECT_EQ(form.drawn.size(), drawnBefore);
    EXPECT_EQ(form.unreadableShown, 1);
    EXPECT_EQ(form.PictureSizeCode, -1);
}

// --- Recording files ---------------------------------------------------------------------

using test_names::PrintTo;

constexpr uint64_t kBlockBytes = uint64_t(records::kBlockSectors) * TNoxTool::kSectorBytes;

// The reads of one recording file, counted by the byte they start at.
std::map<uint64_t, int> fileReadsByStart(const MemoryDrives& drives, const std::string& path) {
    std::map<uint64_t, int> reads;
    for (const MemoryDrives::Transfer& t : drives.transfers()) {
        if (t.file == path && !t.write) ++reads[t.byteOffset];
    }
    return reads;
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct FileClickCase {
    const char* name;
    bool nvr;
    uint8_t channelMask;  // cameras 1..8 taking turns, 0 one camera
    size_t pictures;      // the pictures the click draws, each from its own read
};

class FileRowClick : public ::testing::TestWithParam<FileClickCase> {};

// A row click on a recording file reads block 0's header once (an NVR file's
// wide header is taken from those bytes), the first picture once, and each
// other camera's picture of a split view once; every view draws the record
// that was read for it.
TEST_P(FileRowClick, ReadsTheHeaderAndEachPictureOnce) {
    const FileClickCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.file("rec.VOD");
    mediawriter::Recording recording;
    recording.pictures = 8;
    recording.picturesPerBlock = 4;
    recording.channelMask = c.channelMask;
    const mediawriter::WrittenRecording written = mediawriter::writeVodFile(path, recording, {.nvr = c.nvr});
    const std::vector<uint8_t> bytes = fileBytes(path);
    MemoryDrives drives;
    TNoxTool tool(drives);
    TRecordingFacts facts;
    FakeForm form(0, 0, 599);
    // A disk's row was on show: the click reads the file by its own kind's road.
    form.fetchRoad = &shell::kDefaultDiskRoad;
    const TVodFileRow file{.FilePath = path, .FileName = {}, .FileSize = bytes.size(), .NvrFlag = c.nvr ? 1 : 0};
    form.listFile(file);
    shell::PictureFetch fetch(tool, facts, form, form, form);

    const shell::EntryStart start = fetch.readFileEntry(file);
    fetch.showEntryStart();

    const uint32_t first = written.blocks[0].pictures[0].sector;
    EXPECT_NE(start.sizeCode, -1);
    EXPECT_EQ(form.PictureSizeCode, start.sizeCode);
    EXPECT_EQ(fetch.readState().CurPicAddr, first);
    ASSERT_EQ(form.drawn.size(), c.pictures);
    // The picture at the position is drawn last, after the other cameras'.
    EXPECT_EQ(form.drawn.back().sector, first);
    std::map<uint64_t, int> expected{{0, 1}};
    for (const FakeForm::Drawn& picture : form.drawn) {
        const uint64_t at = uint64_t(picture.sector) * TNoxTool::kSectorBytes;
        ASSERT_LE(at + picture.record.size(), bytes.size());
        EXPECT_TRUE(std::equal(picture.record.begin(), picture.record.end(), bytes.begin() + ptrdiff_t(at)))
            << "the record drawn at sector " << picture.sector << " is not the file's";
        ++expected[at];
        if (picture.record.size() > TNoxTool::kSectorBytes) ++expected[at + TNoxTool::kSectorBytes];
    }
    EXPECT_EQ(fileReadsByStart(drives, path), expected);
    EXPECT_EQ(form.wholeDraws, 1);
}

const FileClickCase kFileClicks[] = {
    {.name = "plain file", .nvr = false, .channelMask = 0, .pictures = 1},
    {.name = "NVR file of four cameras", .nvr = true, .channelMask = 0x0F, .pictures = 4},
};
INSTANTIATE_TEST_SUITE_P(Files, FileRowClick, ::testing::ValuesIn(kFileClicks), test_names::RowName());

// --- Claims that reach past the recording -------------------------------------------------

// The block headers among the transfers: 2048 bytes read at the first byte
// of a block counted from the first byte of block 0.
size_t headerReads(const MemoryDrives& drives, uint64_t block0Byte) {
    return size_t(std::count_if(drives.transfers().begin(), drives.transfers().end(), [&](const auto& t) {
        return !t.write && t.bytes == records::kBlockHeaderBytes && t.byteOffset >= block0Byte &&
               (t.byteOffset - block0Byte) % kBlockBytes == 0;
    }));
}

// Four cameras in turn, four pictures to a block, with the blocks' sound.
mediawriter::Recording threeBlocksOfFourCameras() {
    mediawriter::Recording recording;
    recording.pictures = 12;
    recording.picturesPerBlock = 4;
    recording.channelMask = 0x0F;
    recording.audio = true;
    recording.width = 360;
    recording.height = 288;
    return recording;
}

// A wide row as row 0 of the list over the image at the path, on a disk of
// the given size: the fetch reads its entry as the row click does, and the
// bar takes the range the selection gives it.
struct WideRowRig {
    MemoryDrives drives;
    TNoxTool tool{drives};
    TRecordingFacts facts;
    TEntryRowWide row;
    FakeForm form;
    shell::PictureFetch fetch{tool, facts, form, form, form};

    WideRowRig(const std::string& path, const TEntryRowWide& wideRow, uint64_t diskBytes)
        : row(wideRow), form(wideRow.FirstSector, wideRow.LastSector, 0) {
        drives.drive(kDrive) = fileBytes(path);
        drives.reportSize(kDrive, diskBytes);
        tool.DriveFamily[kDrive] = &storage::kWideDiskFamily;
        form.fetchRoad = &shell::kWideDiskRoad;
        form.listWideRow(row);
    }

    shell::EntryStart readEntry() {
        const shell::EntryStart start = shell::readWideEntry(
            fetch, kDrive,
            {.firstSector = row.FirstSector, .lastSector = row.LastSector, .start = row.StartTime, .end = row.EndTime});
        form.takeWideReach(start);
        fetch.showEntryStart();
        return start;
    }
    size_t headerReads() const { return ::headerReads(drives, uint64_t(row.FirstSector) * 512); }
};

// A wide row claiming the last sector a 32-bit address names, on a disk of
// two terabytes whose recording fills three blocks: the row click reads a
// bounded number of headers and gives the three blocks as the entry's
// reach, which the bar's range follows; then every position of the bar
// reads its own block's header and at most the next one's, and a step from
// the end reads each block's header once.
TEST(FetchReadsOfAClaim, AWideRowClaimingTheWholeAddressRangeReadsWhatTheRecordingHolds) {
    ScratchDir dir;
    const std::string path = dir.file("wide.img");
    mediawriter::WrittenRecording written;
    TEntryRowWide row{};
    {
        mediawriter::WideDiskWriter disk(path, {.sizeBytes = 24ull << 20});
        written = disk.addRecording(threeBlocksOfFourCameras());
        disk.rows().back().LastSector = 0xFFFFFFFF;
        row = disk.rows().back();
        disk.finish();
    }
    WideRowRig rig(path, row, 2ull << 40);
    const shell::EntryStart start = rig.readEntry();
    EXPECT_EQ(start.lastSector, written.blocks.back().sector + records::kBlockSectors - 1);
    // Block 0's, the claimed last one's, the recording's and as many empty ones as end a recording.
    EXPECT_LE(rig.headerReads(), 2 + 3 + kLongestLostBlockRun);
    ASSERT_EQ(rig.form.maximum(), 3 * 250 - 1);

    for (int32_t position = 1; position <= rig.form.maximum(); position += 3) {
        rig.drives.clearTransfers();
        rig.form.move(rig.fetch, position);
        ASSERT_LE(rig.headerReads(), 2u) << "at " << position;
    }
    rig.drives.clearTransfers();
    const shell::PictureAt pictures = rig.fetch.pictureMap();
    const int32_t end = rig.form.maximum();
    const shell::PictureNeighbours around = shell::neighboursOf(end, 0, end, pictures);
    EXPECT_FALSE(around.next);
    EXPECT_TRUE(around.previous);
    EXPECT_LE(rig.headerReads(), 3u);
}

// A wide recording of three blocks, 80 empty ones and a block of the same
// recording, whose row claims them all: a position in the empty stretch looks
// no further for a picture than a damaged stretch of a recording reaches.
TEST(FetchReadsOfAClaim, AWideWalkPastEmptyBlocksEndsWithinADamagedStretchsLength) {
    ScratchDir dir;
    const std::string path = dir.file("hole.img");
    constexpr uint32_t kHole = 80;
    const uint64_t imageBytes = (24ull << 20) + (3 + kHole + 1) * kBlockBytes;
    TEntryRowWide row{};
    {
        mediawriter::WideDiskWriter disk(path, {.sizeBytes = imageBytes});
        disk.addRecording(threeBlocksOfFourCameras());
        disk.placeNextBlockAt(disk.dataStart() + (3 + kHole) * records::kBlockSectors);
        mediawriter::Recording rest = threeBlocksOfFourCameras();
        rest.pictures = 4;
        const mediawriter::WrittenRecording after = disk.addRecording(rest);
        disk.rows().pop_back();
        disk.rows().back().LastSector = after.lastSector();
        row = disk.rows().back();
        disk.finish();
    }
    WideRowRig rig(path, row, imageBytes);
    rig.readEntry();
    ASSERT_EQ(rig.form.maximum(), int32_t(3 + kHole + 1) * 250 - 1);

    rig.drives.clearTransfers();
    rig.form.move(rig.fetch, 3 * 250 + 7);
    EXPECT_LE(rig.headerReads(), 1 + kLongestLostBlockRun);
}

// --- MPEG-4 groups -----------------------------------------------------------------------

constexpr int kGroupFrames = 6;
// Where the disk's copy of the recording starts: a block boundary, as on the recorders' disks.
constexpr uint32_t kDiskBase = records::kBlockSectors;
const TRecTime kGroupsStart{2009, 14, 6, 30, 11, 0, 5};

// Two groups of 720 x 288 in one block, each with its sound and a text GPS
// part, which the telemetry of every frame's fetch takes.
mediawriter::Recording gpsGroupRecording() {
    mediawriter::Recording recording;
    recording.recordFormat = uint8_t(records::kMpeg4RecordFormat);
    recording.start = kGroupsStart;
    recording.width = 720;
    recording.height = 288;
    recording.fps = kGroupFrames;
    recording.picturesPerBlock = 2;
    for (int g = 0; g < 2; ++g) {
        const mpeg4fixtures::EncodedGroup group = mpeg4fixtures::encodeMovingPictures(
            {.width = 720, .height = 288, .frameCount = kGroupFrames, .firstPicture = g * kGroupFrames, .quantizer = 12});
        mpeg4fixtures::Mpeg4BlockFields fields;
        fields.time = mediawriter::addSeconds(kGroupsStart, g);
        fields.framesPerSecond = kGroupFrames;
        fields.audio = std::vector<uint8_t>(4000, 0xFF);
        fields.gpsText = "$GPRMC,113005,A,4807.038,N,01131.000,E,022.4,084.4,140609,,*00";
        recording.mpeg4Groups.push_back(mpeg4fixtures::packMpeg4Block(group, fields));
    }
    recording.pictures = uint32_t(recording.mpeg4Groups.size());
    return recording;
}

struct Mpeg4Case {
    const char* name;
    bool file;
};

class HeldGroupReads : public ::testing::TestWithParam<Mpeg4Case> {};

// A row click decodes the entry's first group; the fetches of its later
// frames decode the group the decoding holds and take their telemetry from
// its record: no sector of the group is read a second time. Block headers
// are counted apart.
TEST_P(HeldGroupReads, TheLaterFramesOfAGroupAreNotReadAgain) {
    const bool inFile = GetParam().file;
    ScratchDir dir;
    const std::string path = dir.file("mpeg4.VOD");
    const mediawriter::WrittenRecording written = mediawriter::writeVodFile(path, gpsGroupRecording());
    const std::vector<uint8_t> bytes = fileBytes(path);
    const uint32_t base = inFile ? 0 : kDiskBase;
    MemoryDrives drives;
    if (!inFile) {
        // The file's blocks on a disk, as copying a recording file onto one lays them out.
        std::vector<uint8_t>& disk = drives.drive(kDrive);
        disk.assign(size_t(base) * TNoxTool::kSectorBytes, 0);
        disk.insert(disk.end(), bytes.begin(), bytes.end());
    }
    TNoxTool tool(drives);
    TRecordingFacts facts;
    display::Mpeg4DecodeContext decoding;
    FakeForm form(base, base + written.lastSector(), 599);
    form.mpeg4 = &decoding;
    const TVodFileRow file{.FilePath = path, .FileName = {}, .FileSize = bytes.size()};
    if (inFile) {
        form.fetchRoad = &shell::kRecordingFileRoad;
        form.listFile(file);
    }
    shell::PictureFetch fetch(tool, facts, form, form, form);
    drives.clearTransfers();

    const shell::EntryStart start = inFile ? fetch.readFileEntry(file)
                                           : shell::readDiskEntry(fetch, kDrive, base, base + written.lastSector());
    fetch.showEntryStart();
    // The first group covers positions 0 to 149; each step shows its next frame.
    for (int frame = 1; frame <= kGroupFrames; ++frame) {
        decoding.setMpeg4WantedFrame(frame);
        form.move(fetch, frame);
    }

    const mediawriter::WrittenPicture& group = written.blocks[0].pictures[0];
    EXPECT_NE(start.sizeCode, -1);
    EXPECT_EQ(decoding.Mpeg4Block(), base + group.sector);
    EXPECT_EQ(decoding.Mpeg4LastFrame(), kGroupFrames);
    EXPECT_EQ(decoding.PictureSizeCode(), start.sizeCode);
    EXPECT_EQ(form.mpeg4Draws, kGroupFrames + 1);
    ASSERT_EQ(form.gpsTexts.size(), size_t(kGroupFrames));
    EXPECT_NE(form.gpsTexts.back().find("$GPRMC,113005"), std::string::npos);
    // Each sector of the group's record, read once.
    const uint64_t groupFirst = base + group.sector;
    const uint64_t groupEnd = groupFirst + (group.lengthBytes + TNoxTool::kSectorBytes - 1) / TNoxTool::kSectorBytes;
    std::vector<int> readsOfSector(groupEnd - groupFirst, 0);
    for (const MemoryDrives::Transfer& t : drives.transfers()) {
        ASSERT_FALSE(t.write);
        if (t.file != (inFile ? path : std::string())) continue;
        if (t.byteOffset % kBlockBytes == 0) continue;  // a block's header
        const uint64_t from = std::max(t.byteOffset / TNoxTool::kSectorBytes, groupFirst);
        const uint64_t to = std::min((t.byteOffset + t.bytes + TNoxTool::kSectorBytes - 1) / TNoxTool::kSectorBytes,
                                     groupEnd);
        for (uint64_t sector = from; sector < to; ++sector) ++readsOfSector[sector - groupFirst];
    }
    EXPECT_EQ(readsOfSector, std::vector<int>(groupEnd - groupFirst, 1));
}

const Mpeg4Case kMpeg4Roads[] = {
    {.name = "disk", .file = false},
    {.name = "recording file", .file = true},
};
INSTANTIATE_TEST_SUITE_P(Roads, HeldGroupReads, ::testing::ValuesIn(kMpeg4Roads), test_names::RowName());

}  // namespace
