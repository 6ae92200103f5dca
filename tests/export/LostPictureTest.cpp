// Exports across one picture that cannot be read whole, judged from
// outside: the disk cannot read it, its sectors read but hold no picture
// record (an imager fills the sectors it could not read with zeros), its
// record claims a length no record has, its item points past its block, or
// the image or file ends inside it. The picture is left out of the AVI
// (ffprobe gives where the others lie) and of the numbered JPEG files (djpeg
// reads them), every other picture keeps its frame and its number, and the
// export ends with text 5 as a lost block does, keeping what it wrote. Only
// an unreadable picture of a camera the export does not take, which its
// item names, leaves the export complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/records/BlockRecords.h"
#include "storage/records/Mpeg4Block.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/Mpeg4ExportSupport.h"
#include "tests/export/WideTestSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;
constexpr uint8_t kMuxType = 2;  // nine cameras

enum class Recorded { JpegDisk, JpegFile, WideDisk, Mpeg4Disk, MuxDisk, NvrFile };
enum class Harm {
    FirstSectorUnreadable,  // the disk cannot read the record's first sector
    LastSectorUnreadable,   // nor, in the other case, its last one
    NoPicture,              // the record reads, but its first bytes are no picture's
    ImpossibleLength,       // the record claims 0xFFFFFFFF bytes
    ItemPastBlock,          // its item's sector offset is 5000, past the 4096 sectors of its block
    ZeroFilled,             // every sector of the record reads as zeros
    CutInside,              // the image or file ends one sector into the record
    ZeroFilledBehindHead,   // every sector of the record but its first reads as zeros
    // An MPEG-4 group's sectors from the first whole one behind its second
    // frame's start read as zeros: that frame ends in them.
    ZeroFilledFromSecondFrame,
};

struct LostPictureCase {
    const char* name;
    Recorded recorded;
    Harm harm;
    size_t picture;       // the record harmed, counted over the recording
    size_t framesLost;    // the AVI frames and JPEG files it costs the export
    int32_t result;
    // Where the picture's frames lie among the clean export's, when the case
    // tells: the frames before them and after them keep their places.
    std::optional<size_t> firstLostFrame = std::nullopt;
    const char* tracedAs = "picture";  // what the trace names at the lost record's sector
    friend void PrintTo(const LostPictureCase& c, std::ostream* out) { *out << c.name; }
};

const LostPictureCase kLostPictureCases[] = {
    {.name = "a_picture_whose_first_sector_cannot_be_read",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::FirstSectorUnreadable,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_picture_whose_last_sector_cannot_be_read",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::LastSectorUnreadable,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_record_that_reads_but_is_no_picture",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::NoPicture,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    // Camera 1's fourth picture.
    {.name = "a_wide_picture_of_the_chosen_camera",
     .recorded = Recorded::WideDisk,
     .harm = Harm::FirstSectorUnreadable,
     .picture = 24,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    // Camera 3's fourth picture; camera 1 is exported.
    {.name = "a_wide_picture_of_another_camera",
     .recorded = Recorded::WideDisk,
     .harm = Harm::FirstSectorUnreadable,
     .picture = 26,
     .framesLost = 0,
     .result = exporting::kExportComplete},
    // The third group, its three frames; the groups after it keep their times.
    {.name = "an_mpeg4_group_whose_first_sector_cannot_be_read",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::FirstSectorUnreadable,
     .picture = 2,
     .framesLost = 3,
     .result = exporting::kBlocksLost},
    {.name = "a_disk_picture_that_claims_4294967295_bytes",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::ImpossibleLength,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_file_picture_that_claims_4294967295_bytes",
     .recorded = Recorded::JpegFile,
     .harm = Harm::ImpossibleLength,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "an_mpeg4_group_that_claims_4294967295_bytes",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ImpossibleLength,
     .picture = 2,
     .framesLost = 3,
     .result = exporting::kBlocksLost},
    {.name = "a_disk_item_past_its_block",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::ItemPastBlock,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_file_item_past_its_block",
     .recorded = Recorded::JpegFile,
     .harm = Harm::ItemPastBlock,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "an_mpeg4_item_past_its_block",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ItemPastBlock,
     .picture = 2,
     .framesLost = 3,
     .result = exporting::kBlocksLost},
    {.name = "a_wide_item_of_the_chosen_camera_past_its_block",
     .recorded = Recorded::WideDisk,
     .harm = Harm::ItemPastBlock,
     .picture = 24,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_wide_item_of_another_camera_past_its_block",
     .recorded = Recorded::WideDisk,
     .harm = Harm::ItemPastBlock,
     .picture = 26,
     .framesLost = 0,
     .result = exporting::kExportComplete},
    {.name = "a_zero_filled_disk_picture",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::ZeroFilled,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    // Its slot stays free in the AVI, as its number does among the files.
    {.name = "the_first_picture_of_the_range_zero_filled",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::ZeroFilled,
     .picture = 0,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_zero_filled_file_picture",
     .recorded = Recorded::JpegFile,
     .harm = Harm::ZeroFilled,
     .picture = 5,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    {.name = "a_zero_filled_mpeg4_group",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ZeroFilled,
     .picture = 2,
     .framesLost = 3,
     .result = exporting::kBlocksLost},
    // The group's head still reads: its frames in the zeros are lost, never
    // the frame decoded last in their place, and the groups after it keep
    // their frames and numbers.
    {.name = "an_mpeg4_group_zero_filled_behind_its_first_sector",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ZeroFilledBehindHead,
     .picture = 2,
     .framesLost = 3,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 6,
     .tracedAs = "group"},
    {.name = "the_first_mpeg4_group_zero_filled_behind_its_first_sector",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ZeroFilledBehindHead,
     .picture = 0,
     .framesLost = 3,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 0,
     .tracedAs = "group"},
    // Its first frame is kept; the third, decoded on the second, is lost with it.
    {.name = "an_mpeg4_group_zero_filled_from_its_second_frame",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ZeroFilledFromSecondFrame,
     .picture = 2,
     .framesLost = 2,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 7,
     .tracedAs = "group"},
    {.name = "a_zero_filled_wide_picture_of_the_chosen_camera",
     .recorded = Recorded::WideDisk,
     .harm = Harm::ZeroFilled,
     .picture = 24,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    // The range's first picture: the pictures after it keep their places
    // and numbers, the lost one's slot staying empty.
    {.name = "a_zero_filled_first_wide_picture_of_the_chosen_camera",
     .recorded = Recorded::WideDisk,
     .harm = Harm::ZeroFilled,
     .picture = 0,
     .framesLost = 1,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 0},
    {.name = "a_zero_filled_first_picture",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::ZeroFilled,
     .picture = 0,
     .framesLost = 1,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 0},
    {.name = "a_zero_filled_first_mpeg4_group",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::ZeroFilled,
     .picture = 0,
     .framesLost = 3,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 0},
    {.name = "a_zero_filled_wide_picture_of_another_camera",
     .recorded = Recorded::WideDisk,
     .harm = Harm::ZeroFilled,
     .picture = 26,
     .framesLost = 0,
     .result = exporting::kExportComplete},
    // Camera 1's fourth picture: nine cameras take turns.
    {.name = "a_zero_filled_picture_of_the_chosen_camera_of_a_multiplexer",
     .recorded = Recorded::MuxDisk,
     .harm = Harm::ZeroFilled,
     .picture = 27,
     .framesLost = 1,
     .result = exporting::kBlocksLost},
    // Camera 1's second picture, lost before two of its pictures were
    // written one after the other: the other cameras' turns tell that it
    // was camera 1's, so its number stays free as its frame does.
    {.name = "the_second_picture_of_the_chosen_camera_of_a_multiplexer_zero_filled",
     .recorded = Recorded::MuxDisk,
     .harm = Harm::ZeroFilled,
     .picture = 9,
     .framesLost = 1,
     .result = exporting::kBlocksLost,
     .firstLostFrame = 1},
    // No item names a multiplexed picture's camera: the export cannot tell
    // that the lost one was not of its camera, and says so.
    {.name = "a_zero_filled_picture_of_another_camera_of_a_multiplexer",
     .recorded = Recorded::MuxDisk,
     .harm = Harm::ZeroFilled,
     .picture = 28,
     .framesLost = 0,
     .result = exporting::kBlocksLost},
    // The image ends inside the sixth picture: it and the two after it in
    // its block are lost.
    {.name = "a_disk_image_that_ends_inside_a_picture",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::CutInside,
     .picture = 5,
     .framesLost = 3,
     .result = exporting::kBlocksLost},
    {.name = "a_recording_file_that_ends_inside_a_picture",
     .recorded = Recorded::JpegFile,
     .harm = Harm::CutInside,
     .picture = 5,
     .framesLost = 3,
     .result = exporting::kBlocksLost},
    {.name = "a_disk_image_that_ends_inside_an_mpeg4_group",
     .recorded = Recorded::Mpeg4Disk,
     .harm = Harm::CutInside,
     .picture = 2,
     .framesLost = 6,
     .result = exporting::kBlocksLost},
};

// Eight field pictures of 352 x 240 in two blocks; eight cameras taking
// turns over 48 pictures in two blocks, on a wide disk or in an NVR's
// recording file; four groups of three frames, two a block; or nine cameras
// of a multiplexer taking turns over 45 pictures in three blocks, camera 1
// exported.
struct HarmedRecording {
    std::optional<DiskRecording> disk;
    std::optional<FileRecording> file;
    std::optional<widetest::WideRecording> wide;
    bool mpeg4 = false;
    bool multiplexed = false;
    bool nvr = false;

    HarmedRecording(const ScratchDir& scratch, Recorded recorded) {
        mediawriter::Recording fields;
        fields.width = 352;
        fields.height = 240;
        fields.fps = 20;
        fields.pictures = 8;
        fields.picturesPerBlock = 4;
        switch (recorded) {
        case Recorded::JpegDisk:
            disk = writeDiskRecording(scratch, fields);
            break;
        case Recorded::JpegFile:
            file = writeFileRecording(scratch, fields);
            break;
        case Recorded::WideDisk:
            wide = widetest::writeWideRecording(scratch, widetest::eightCameras(360, 240, 48, 24));
            break;
        case Recorded::NvrFile:
            file = FileRecording{.path = scratch.file("nvr.VOD"), .written = {}};
            file->written = mediawriter::writeVodFile(file->path, widetest::eightCameras(360, 240, 48, 24), {.nvr = true});
            nvr = true;
            break;
        case Recorded::Mpeg4Disk:
            disk = writeDiskRecording(scratch, gopstest::groupRecording({.framesPerSecond = 3,
                                                                         .groups = 4,
                                                                         .framesPerGroup = 3,
                                                                         .groupsPerBlock = 2,
                                                                         .audio = false}));
            mpeg4 = true;
            break;
        case Recorded::MuxDisk: {
            mediawriter::Recording cameras;
            cameras.width = 720;
            cameras.height = 288;
            cameras.fps = 20;
            cameras.pictures = 45;
            cameras.picturesPerBlock = 15;
            cameras.muxType = kMuxType;
            disk = writeDiskRecording(scratch, cameras);
            multiplexed = true;
            break;
        }
        }
    }

    const std::string& image() const { return wide ? wide->image : file ? file->path : disk->image; }
    const mediawriter::WrittenRecording& written() const {
        return wide ? wide->written : file ? file->written : disk->written;
    }

    exporting::ExportJob job(ExportKind kind, const std::string& folder) const {
        std::filesystem::create_directories(folder);
        exporting::ExportJob j = wide   ? widetest::wideJob(*wide, kind, folder, "clip")
                                 : file ? fileJob(*file, kind, folder, "clip")
                                        : diskJob(*disk, kind, folder, "clip");
        if (mpeg4) j.RecordFormat = records::kMpeg4RecordFormat;
        if (nvr) {
            j.request.FileEntry->NvrFlag = 1;
            j.family = &storage::kNvrFileFamily;
            j.SelChannel = 1;
        }
        if (multiplexed) {
            j.request.MuxType = kMuxType;
            j.SelChannel = 1;
        }
        j.size720 = false;
        return j;
    }

    // The first and the last sector of record k.
    const mediawriter::WrittenPicture& record(size_t k) const {
        for (const mediawriter::WrittenBlock& block : written().blocks) {
            if (k < block.pictures.size()) return block.pictures[k];
            k -= block.pictures.size();
        }
        throw std::out_of_range("no such record");
    }
    const mediawriter::WrittenBlock& blockOf(size_t k) const {
        for (const mediawriter::WrittenBlock& block : written().blocks) {
            if (k < block.pictures.size()) return block;
            k -= block.pictures.size();
        }
        throw std::out_of_range("no such record");
    }

    // Points record k's item at the sector offset: the item table of its
    // block's header holds 6-byte items from byte 34, a wide header 8-byte
    // items from byte 48 whose offset is their bytes 2 and 3. Returns the
    // sector the item then names.
    uint64_t pointItemAt(size_t k, uint16_t offset) const {
        const mediawriter::WrittenBlock& block = blockOf(k);
        const uint64_t header = uint64_t(block.sector) * kSectorBytes;
        const uint64_t table = wide || nvr ? 48 + 2 : 34;
        const uint64_t itemBytes = wide || nvr ? 8 : 6;
        const uint32_t count = records::le32(readImage(image(), header + 20, 4).data());
        for (uint32_t item = 0; item < count; ++item) {
            const uint64_t at = header + table + item * itemBytes;
            if (records::le16(readImage(image(), at, 2).data()) != record(k).sector - block.sector) continue;
            patchImage(image(), at, {uint8_t(offset), uint8_t(offset >> 8)});
            return block.sector + offset;
        }
        throw std::out_of_range("no item names the record");
    }
};

class LostPicture : public testing::TestWithParam<LostPictureCase> {};

// The clean export first; then the harmed one, which leaves out the
// picture's frames and files and keeps every other picture, those after
// it at their places.
TEST_P(LostPicture, IsLeftOutAndAReadErrorEndsTheExportWithText5) {
    const LostPictureCase& c = GetParam();
    ScratchDir scratch;
    const HarmedRecording r(scratch, c.recorded);
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        ASSERT_EQ(runJob(r.job(kind, scratch.file("clean")))->result, exporting::kExportComplete) << int(kind);
    const std::vector<int64_t> clean = framePositions(scratch.file("clean/clip.avi"));
    const size_t cleanFiles = filesIn(scratch.file("clean/clip")).size();

    const mediawriter::WrittenPicture& harmed = r.record(c.picture);
    const uint64_t lastSector = harmed.sector + (harmed.lengthBytes + kSectorBytes - 1) / kSectorBytes - 1;
    uint64_t lostSector = harmed.sector;
    if (c.harm == Harm::NoPicture) patchImage(r.image(), harmed.sector * kSectorBytes, {0, 0});
    if (c.harm == Harm::ImpossibleLength) patchLe32(r.image(), harmed.sector * kSectorBytes + 8, 0xFFFFFFFFu);
    if (c.harm == Harm::ItemPastBlock) lostSector = r.pointItemAt(c.picture, 5000);
    if (c.harm == Harm::ZeroFilled)
        patchImage(r.image(), harmed.sector * kSectorBytes,
                   std::vector<uint8_t>((lastSector - harmed.sector + 1) * kSectorBytes, 0));
    if (c.harm == Harm::CutInside) std::filesystem::resize_file(r.image(), (harmed.sector + 1) * kSectorBytes);
    uint64_t zerosFrom = lastSector + 1;
    if (c.harm == Harm::ZeroFilledBehindHead) zerosFrom = harmed.sector + 1;
    if (c.harm == Harm::ZeroFilledFromSecondFrame) {
        const std::optional<TMpeg4Block> group =
            TMpeg4Block::read(readImage(r.image(), harmed.sector * kSectorBytes, TMpeg4Block::kBytes));
        ASSERT_TRUE(group);
        zerosFrom = harmed.sector + (group->boundary(2) + kSectorBytes - 1) / kSectorBytes;
        ASSERT_GT(harmed.sector * kSectorBytes + group->boundary(3), zerosFrom * kSectorBytes)
            << "the second frame ends before the zeros";
    }
    if (zerosFrom <= lastSector)
        patchImage(r.image(), zerosFrom * kSectorBytes,
                   std::vector<uint8_t>((lastSector - zerosFrom + 1) * kSectorBytes, 0));
    WatchedDrives drives(c.harm == Harm::FirstSectorUnreadable  ? refusingSectors(harmed.sector, 1)
                         : c.harm == Harm::LastSectorUnreadable ? refusingSectors(lastSector, 1)
                                                                : WatchedDrives::ReadCheck([](uint64_t, size_t) {
                                                                      return true;
                                                                  }));
    ASSERT_TRUE(c.harm != Harm::LastSectorUnreadable || lastSector > harmed.sector) << "a record of one sector";
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(runJob(r.job(kind, scratch.file("harmed")), options)->result, c.result) << int(kind);
    if (c.result == exporting::kBlocksLost) {
        const std::string traced = std::string(c.tracedAs) + " at sector " + std::to_string(lostSector) + " ";
        const size_t line = trace.text.find(traced);
        ASSERT_NE(line, std::string::npos) << trace.text;
        EXPECT_NE(trace.text.substr(line, trace.text.find('\n', line) - line).find("lost"), std::string::npos)
            << trace.text;
    }

    const std::string avi = scratch.file("harmed/clip.avi");
    const std::vector<int64_t> positions = framePositions(avi);
    EXPECT_EQ(positions.size(), clean.size() - c.framesLost);
    // The frames of the lost picture are those the clean export has and the
    // harmed one lacks: every other frame keeps its place.
    std::vector<int64_t> lost;
    std::set_difference(clean.begin(), clean.end(), positions.begin(), positions.end(), std::back_inserter(lost));
    EXPECT_EQ(lost.size(), c.framesLost);
    if (c.firstLostFrame) {
        ASSERT_LE(*c.firstLostFrame + c.framesLost, clean.size());
        const auto from = clean.begin() + std::ptrdiff_t(*c.firstLostFrame);
        EXPECT_EQ(lost, std::vector<int64_t>(from, from + std::ptrdiff_t(c.framesLost)));
    }
    EXPECT_TRUE(decodesCleanly(avi));
    // A lost picture's numbers stay free: every other file holds what the
    // clean export's file of its name holds. A record that is no picture is
    // no loss, and the names close over it.
    const std::vector<std::string> names = filesIn(scratch.file("harmed/clip"));
    EXPECT_EQ(names.size(), cleanFiles - c.framesLost);
    for (const std::string& name : c.result == exporting::kBlocksLost ? names : std::vector<std::string>{})
        EXPECT_TRUE(readWholeFile(scratch.file("harmed/clip/" + name)) == readWholeFile(scratch.file("clean/clip/" + name)))
            << name << " is not the clean export's " << name;
    expectJpegFiles(scratch.file("harmed/clip"), "the pictures around the lost one");
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, LostPicture, testing::ValuesIn(kLostPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A range none of whose pictures can be read: every exporter, of either
// kind, ends with text 5 ("Data reads error !") and traces each picture of
// the export lost; no output of a picture lets an AVI be shaped, so none is
// left, nor a folder without files.

enum class AllLost {
    ZeroFilled,  // every sector of each block behind its header reads as zeros
    CutShort,    // the image or file ends where its first block's first record begins
};

struct NothingReadCase {
    const char* name;
    Recorded recorded;
    AllLost harm;
    friend void PrintTo(const NothingReadCase& c, std::ostream* out) { *out << c.name; }
};

const NothingReadCase kNothingReadCases[] = {
    {.name = "a_disk_recording_zero_filled", .recorded = Recorded::JpegDisk, .harm = AllLost::ZeroFilled},
    {.name = "a_recording_file_cut_short", .recorded = Recorded::JpegFile, .harm = AllLost::CutShort},
    {.name = "an_mpeg4_recording_zero_filled", .recorded = Recorded::Mpeg4Disk, .harm = AllLost::ZeroFilled},
    {.name = "a_wide_recording_zero_filled", .recorded = Recorded::WideDisk, .harm = AllLost::ZeroFilled},
    {.name = "an_nvr_file_zero_filled", .recorded = Recorded::NvrFile, .harm = AllLost::ZeroFilled},
    {.name = "an_nvr_file_cut_short", .recorded = Recorded::NvrFile, .harm = AllLost::CutShort},
    // More pictures lost than the start search's ten attempts.
    {.name = "a_multiplexed_recording_zero_filled", .recorded = Recorded::MuxDisk, .harm = AllLost::ZeroFilled},
};

class NothingRead : public testing::TestWithParam<NothingReadCase> {};

TEST_P(NothingRead, EndsWithText5TracingEachLossAndLeavesNoOutput) {
    const NothingReadCase& c = GetParam();
    ScratchDir scratch;
    const HarmedRecording r(scratch, c.recorded);
    // The pictures the export takes, the chosen camera's of a wide recording,
    // in the blocks the image or file still holds.
    std::vector<uint32_t> taken;
    for (const mediawriter::WrittenBlock& block : r.written().blocks) {
        for (const mediawriter::WrittenPicture& picture : block.pictures)
            if (!(r.wide || r.nvr) || picture.channel == 1) taken.push_back(picture.sector);
        if (c.harm == AllLost::CutShort) break;
    }
    ASSERT_FALSE(taken.empty());
    for (const mediawriter::WrittenBlock& block : r.written().blocks) {
        const uint32_t first = std::min(block.pictures.front().sector, block.audioSector.value_or(UINT32_MAX));
        if (c.harm == AllLost::CutShort) {
            std::filesystem::resize_file(r.image(), uint64_t(first) * kSectorBytes);
            break;
        }
        patchImage(r.image(), uint64_t(first) * kSectorBytes,
                   std::vector<uint8_t>(uint64_t(block.sector + block.endOffset - first) * kSectorBytes, 0));
    }
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        SCOPED_TRACE(int(kind));
        TraceLines trace;
        EXPECT_EQ(runJob(r.job(kind, scratch.file("out")))->result, exporting::kBlocksLost);
        for (const uint32_t sector : taken)
            EXPECT_NE(trace.text.find("picture at sector " + std::to_string(sector) + " "), std::string::npos)
                << "no trace of the picture at sector " << sector << " in:\n" << trace.text;
        EXPECT_FALSE(fileExists(scratch.file("out/clip.avi")));
        EXPECT_FALSE(fileExists(scratch.file("out/clip")));
    }
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, NothingRead, testing::ValuesIn(kNothingReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first block's ten pictures zero-filled behind its header, as many as
// the start search's attempts: the pictures of the next block still read,
// and are exported at their clean frames and numbers.
TEST(ExportLoss, MorePicturesLostAtTheStartThanTheStartSearchTriesLeaveTheOthersInPlace) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, twoFieldBlocks());
    const mediawriter::WrittenBlock& first = recording.written.blocks.at(0);
    ASSERT_EQ(first.pictures.size(), 10u);
    const auto jobOf = [&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        exporting::ExportJob job = diskJob(recording, kind, folder, "clip");
        job.size720 = false;
        return job;
    };
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        ASSERT_EQ(runJob(jobOf(kind, scratch.file("clean")))->result, exporting::kExportComplete);
    const uint64_t from = first.pictures.front().sector;
    patchImage(recording.image, from * kSectorBytes,
               std::vector<uint8_t>((first.sector + first.endOffset - from) * kSectorBytes, 0));
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        EXPECT_EQ(runJob(jobOf(kind, scratch.file("harmed")))->result, exporting::kBlocksLost);

    const std::vector<int64_t> clean = framePositions(scratch.file("clean/clip.avi"));
    ASSERT_EQ(clean.size(), 20u);
    EXPECT_EQ(framePositions(scratch.file("harmed/clip.avi")), std::vector<int64_t>(clean.begin() + 10, clean.end()));
    const std::vector<std::string> cleanNames = filesIn(scratch.file("clean/clip"));
    ASSERT_EQ(cleanNames.size(), 20u);
    const std::vector<std::string> names = filesIn(scratch.file("harmed/clip"));
    EXPECT_EQ(names, std::vector<std::string>(cleanNames.begin() + 10, cleanNames.end()));
    for (const std::string& name : names)
        EXPECT_TRUE(readWholeFile(scratch.file("harmed/clip/" + name)) == readWholeFile(scratch.file("clean/clip/" + name)))
            << name << " is not the clean export's " << name;
}

// A search for the range's first picture over pictures that are all lost
// hears a cancel request as it reads them: the export ends as cancelled,
// the pictures after the request unread, and leaves no file.
TEST(ExportLoss, ACancelDuringTheStartSearchOverLostPicturesStopsIt) {
    ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, twoFieldBlocks());
    for (const mediawriter::WrittenBlock& block : recording.written.blocks) {
        const uint64_t from = block.pictures.front().sector;
        patchImage(recording.image, from * kSectorBytes,
                   std::vector<uint8_t>((block.sector + block.endOffset - from) * kSectorBytes, 0));
    }
    const std::vector<mediawriter::WrittenPicture>& pictures = recording.written.blocks.at(0).pictures;
    RunOptions options;
    options.cancelAtSector = pictures.at(3).sector;
    TraceLines trace;
    EXPECT_EQ(runJob(diskJob(recording, ExportKind::Avi, scratch.path(), "clip"), options)->result,
              exporting::kExportCancelled);
    EXPECT_EQ(trace.text.find("picture at sector " + std::to_string(pictures.at(5).sector) + " "), std::string::npos)
        << trace.text;
    EXPECT_FALSE(fileExists(scratch.file("clip.avi")));
}

}  // namespace
