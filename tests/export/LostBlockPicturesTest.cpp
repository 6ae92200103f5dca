// The count of the pictures a block whose header is lost still holds, which
// places the pictures after it: the records behind the header as the
// recorder wrote them, and a block whose sectors say anything at all,
// counted only as far as a block's items reach and never past what reads,
// and never another recording's records left in the block's free tail.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "export/reading/BlockKinds.h"
#include "export/reading/ExportReader.h"
#include "export/reading/LostBlockPictures.h"
#include "storage/DriveAccess.h"
#include "storage/records/BlockRecords.h"
#include "tests/export/WorkerTestSupport.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

using exporting::LostBlockPictures;
using namespace workertest;

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kLengthOffset = 8;  // of a picture record
constexpr uint64_t kYearOffset = 12;
constexpr uint32_t kPicturesABlock = 10;

mediawriter::Recording threeFieldBlocks() {
    mediawriter::Recording r = twoFieldBlocks();
    r.pictures = 3 * kPicturesABlock;
    return r;
}


uint64_t byteOf(uint64_t sector) { return sector * kSectorBytes; }

void zeroBlock(const DiskRecording& recording, uint32_t block) {
    patchImage(recording.image, byteOf(recording.written.blocks.at(block).sector),
               std::vector<uint8_t>(records::kBlockSectors * kSectorBytes, 0));
}

// The sector right after the last picture record of the recording's block.
uint64_t freeTailOf(const DiskRecording& recording, uint32_t block) {
    const mediawriter::WrittenPicture& last = recording.written.blocks.at(block).pictures.back();
    return last.sector + (last.lengthBytes + kSectorBytes - 1) / kSectorBytes;
}

// The first `pictures` picture records of another recording like this one,
// begun `days` later (earlier when negative), in whole sectors one after
// the other.
std::vector<uint8_t> recordsOfAnotherRecording(mediawriter::Recording recording, int days, uint32_t pictures) {
    recording.start.Day = uint8_t(recording.start.Day + days);
    const mediawriter::PictureSource source(recording);
    std::vector<uint8_t> records;
    for (uint32_t k = 0; k < pictures; ++k) {
        std::vector<uint8_t> record = source.make(k).record;
        record.resize((record.size() + kSectorBytes - 1) / kSectorBytes * kSectorBytes, 0);
        records.insert(records.end(), record.begin(), record.end());
    }
    return records;
}

// The first sector of the recording's first picture, its length made `sectors`.
std::vector<uint8_t> pictureHead(const DiskRecording& recording, uint32_t sectors) {
    std::vector<uint8_t> head = readImage(recording.image, byteOf(recording.written.blocks[0].pictures[0].sector),
                                          kSectorBytes);
    const uint32_t length = sectors * uint32_t(kSectorBytes);
    for (int k = 0; k < 4; ++k) head[kLengthOffset + k] = uint8_t(length >> (8 * k));
    return head;
}

struct LostBlockCase {
    const char* name;
    mediawriter::Recording recording;
    uint32_t lostBlock = 0;  // whose header is zero-filled
    // Harms the recording's first block beyond its header.
    std::function<void(const DiskRecording&)> harm{};
    // The reads the disk refuses (none: every read is served).
    std::function<std::optional<WatchedDrives::ReadCheck>(const DiskRecording&)> refused{};
    std::optional<LostBlockPictures> expected{};
    friend void PrintTo(const LostBlockCase& c, std::ostream* out) { *out << c.name; }
};

class LostBlockPicturesCount : public testing::TestWithParam<LostBlockCase> {};

TEST_P(LostBlockPicturesCount, CountsOnlyWhatTheBlockReallyHolds) {
    const LostBlockCase& c = GetParam();
    const ScratchDir scratch;
    const DiskRecording recording = writeDiskRecording(scratch, c.recording);
    const std::vector<mediawriter::WrittenBlock>& blocks = recording.written.blocks;
    patchImage(recording.image, byteOf(blocks.at(c.lostBlock).sector),
               std::vector<uint8_t>(records::kBlockHeaderSectors * kSectorBytes, 0));
    if (c.harm) c.harm(recording);
    const exporting::ExportJob job = diskJob(recording, exporting::ExportKind::Avi, scratch.file("out"), "out");
    const std::optional<WatchedDrives::ReadCheck> check = c.refused ? c.refused(recording) : std::nullopt;
    std::optional<WatchedDrives> watched;
    if (check) watched.emplace(*check);
    exporting::ExportReader reader(job, watched ? static_cast<DriveAccess&>(*watched) : rawDriveAccess(),
                                   exporting::kDefaultBlocks);
    const auto unitOf = [&](size_t block) { return int64_t(blocks.at(block).sector) - int64_t(blocks[0].sector); };
    const std::optional<LostBlockPictures> found =
        exporting::picturesOfLostBlock(reader, unitOf(c.lostBlock), unitOf(blocks.size() - 1));
    ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.name;
    if (!found) return;
    EXPECT_EQ(found->count, c.expected->count) << c.name;
    EXPECT_EQ(found->firstBehindHeader, c.expected->firstBehindHeader) << c.name;
}

const LostBlockCase kLostBlockCases[] = {
    {.name = "the_pictures_behind_a_zero_filled_header",
     .recording = twoFieldBlocks(),
     .expected = LostBlockPictures{.count = kPicturesABlock, .firstBehindHeader = true}},
    // A disk written over: behind the block's own records lie those of a
    // later recording, which the recorder wrote after the next block.
    {.name = "a_later_recordings_pictures_in_the_free_tail",
     .recording = twoFieldBlocks(),
     .harm =
         [](const DiskRecording& r) {
             patchImage(r.image, byteOf(freeTailOf(r, 0)), recordsOfAnotherRecording(twoFieldBlocks(), 1, 4));
         },
     .expected = LostBlockPictures{.count = kPicturesABlock, .firstBehindHeader = true}},
    // A lost middle block whose own first record is gone: in its place lies
    // one of an earlier recording, which the block before outdates.
    {.name = "an_earlier_recordings_picture_in_place_of_its_first",
     .recording = threeFieldBlocks(),
     .lostBlock = 1,
     .harm =
         [](const DiskRecording& r) {
             const mediawriter::WrittenPicture& first = r.written.blocks[1].pictures[0];
             std::vector<uint8_t> earlier = recordsOfAnotherRecording(threeFieldBlocks(), -1, 1);
             earlier.resize((first.lengthBytes + kSectorBytes - 1) / kSectorBytes * kSectorBytes, 0);
             patchImage(r.image, byteOf(first.sector), earlier);
         },
     .expected = LostBlockPictures{.count = kPicturesABlock - 1, .firstBehindHeader = false}},
    {.name = "the_pictures_behind_the_audio_part",
     .recording = withSound(twoFieldBlocks(), kPicturesABlock),
     .expected = LostBlockPictures{.count = kPicturesABlock, .firstBehindHeader = false}},
    {.name = "a_block_all_zeros",
     .recording = twoFieldBlocks(),
     .harm = [](const DiskRecording& r) { zeroBlock(r, 0); }},
    {.name = "a_picture_start_in_every_sector_counts_no_more_than_a_block_lists",
     .recording = twoFieldBlocks(),
     .harm =
         [](const DiskRecording& r) {
             const std::vector<uint8_t> head = pictureHead(r, 1);
             std::vector<uint8_t> sectors;
             for (uint32_t k = records::kBlockHeaderSectors; k < records::kBlockSectors; ++k)
                 sectors.insert(sectors.end(), head.begin(), head.end());
             patchImage(r.image, byteOf(r.written.blocks[0].sector + records::kBlockHeaderSectors), sectors);
         },
     .expected = LostBlockPictures{.count = records::kMaxBlockItems, .firstBehindHeader = true}},
    {.name = "a_record_running_past_the_block_is_none",
     .recording = twoFieldBlocks(),
     .harm =
         [](const DiskRecording& r) {
             const std::vector<uint8_t> head = pictureHead(r, 3);
             zeroBlock(r, 0);
             patchImage(r.image, byteOf(r.written.blocks[0].sector + records::kBlockSectors - 2), head);
         }},
    {.name = "a_record_earlier_than_the_one_before_is_none",
     .recording = twoFieldBlocks(),
     .harm =
         [](const DiskRecording& r) {
             const uint32_t block = r.written.blocks[0].sector;
             const std::vector<uint8_t> head = pictureHead(r, 1);
             std::vector<uint8_t> earlier = head;
             --earlier[kYearOffset];
             zeroBlock(r, 0);
             patchImage(r.image, byteOf(block + 8), head);
             patchImage(r.image, byteOf(block + 20), earlier);
         },
     .expected = LostBlockPictures{.count = 1, .firstBehindHeader = false}},
    {.name = "an_image_cut_inside_the_block_counts_nothing",
     .recording = twoFieldBlocks(),
     .harm =
         [](const DiskRecording& r) {
             std::filesystem::resize_file(r.image, byteOf(r.written.blocks[0].sector + records::kBlockSectors / 2));
         }},
    {.name = "a_refused_sector_inside_the_block_counts_nothing",
     .recording = twoFieldBlocks(),
     .refused = [](const DiskRecording& r) -> std::optional<WatchedDrives::ReadCheck> {
         return refusingSectors(r.written.blocks[0].sector + records::kBlockSectors - 1, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(ExportLoss, LostBlockPicturesCount, testing::ValuesIn(kLostBlockCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
