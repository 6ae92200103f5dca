// The sample media damaged as a disk imager leaves a failing drive, exported
// as an operator would: the sectors it could not read are zeros, and an
// acquisition that stopped early leaves an image or file that ends inside a
// block. Each export ends with text 5, never "complete" (the JPEG files only
// where a picture is lost: they hold no sound), and every picture it keeps
// is where the clean export has it: the AVI's frames at the clean frames'
// places (ffprobe), each JPEG file the clean export's file of its name,
// byte for byte, and the AVI decodes with ffmpeg -xerror.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "storage/TNoxTool.h"
#include "storage/families/DefaultDiskFamily.h"
#include "storage/families/WideDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "storage/records/Le.h"
#include "tests/common/SharedSampleMedia.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/export/SampleExportSupport.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;
using records::kBlockSectors;

constexpr uint64_t kSectorBytes = 512;
constexpr uint64_t kItemCountOffset = 20;
constexpr uint64_t kRecordLengthOffset = 8;  // of a picture record
constexpr uint64_t kItemTableOffset = 34;  // 6-byte items, the sector offset their bytes 0 and 1
constexpr uint64_t kItemBytes = 6;
constexpr uint64_t kWideItemTableOffset = 48;  // 8-byte items, the sector offset their bytes 2 and 3
constexpr uint64_t kWideItemBytes = 8;
constexpr size_t kMultiplexedRow = 9;
constexpr size_t kMpeg4Row = 10;

uint32_t headerCount(const std::string& image, uint64_t blockSector) {
    return records::le32(readImage(image, blockSector * kSectorBytes + kItemCountOffset, 4).data());
}

uint64_t itemSector(const std::string& image, uint64_t blockSector, uint32_t item) {
    return blockSector +
           records::le16(readImage(image, blockSector * kSectorBytes + kItemTableOffset + item * kItemBytes, 2).data());
}

// The sector after the last picture record of the block.
uint64_t freeTailOf(const std::string& image, uint64_t blockSector) {
    const uint64_t last = itemSector(image, blockSector, headerCount(image, blockSector) - 1);
    const uint32_t length = records::le32(readImage(image, last * kSectorBytes + kRecordLengthOffset, 4).data());
    return last + (length + kSectorBytes - 1) / kSectorBytes;
}

void zeroSectors(const std::string& image, uint64_t first, uint64_t count) {
    patchImage(image, first * kSectorBytes, std::vector<uint8_t>(count * kSectorBytes, 0));
}

// What a damaged export is judged by: whether it lost pictures (or only
// sound).
struct Judged {
    bool picturesLost = true;
};

class ImagerDamage : public testing::Test {
protected:
    static std::string sample(const std::string& name) { return sampletest::sharedSample(name); }

    // `sectors` from the first picture of row `row` of the sample disk, which
    // like every row of it with sound holds its audio part in item 0.
    static std::vector<uint8_t> laterPictures(size_t row, uint64_t sectors) {
        const std::string disk = sample("disk0.img");
        return readImage(disk, itemSector(disk, diskRows(disk).at(row).FirstSector, 1) * kSectorBytes,
                         size_t(sectors * kSectorBytes));
    }

    static std::vector<TEntryRow> diskRows(const std::string& image) {
        const DriveList drives(image);
        return sampletest::entryRows<TEntryRow>([](TNoxTool& nox, std::span<uint8_t> table, uint32_t& count) {
            return storage::LoadEntryTable(nox, 0, table, count);
        });
    }
    static std::vector<TEntryRowWide> wideRows(const std::string& image) {
        const DriveList drives(image);
        return sampletest::entryRows<TEntryRowWide>([](TNoxTool& nox, std::span<uint8_t> table, uint32_t& count) {
            return storage::LoadWideEntryTable(nox, 0, table, count);
        });
    }

    // The small-size job over a disk row's blocks from its first to its last
    // sector, each block's items up to `maxItems`, as the dialog's range
    // covers the whole recording.
    static exporting::ExportJob wholeRowJob(uint32_t firstSector, uint32_t lastSector, uint32_t maxItems,
                                            ExportKind kind, const std::string& folder) {
        exporting::ExportJob job = sampletest::operatorJob(kind, folder);
        job.size720 = false;
        job.range.EndBlock = int32_t((lastSector - firstSector) / kBlockSectors);
        job.range.EndPicture = int32_t(maxItems) - 1;
        job.range.StartAddress = firstSector;
        job.range.EndAddress = lastSector;
        return job;
    }
    static exporting::ExportJob rowJob(const TEntryRow& row, int32_t recordFormat, ExportKind kind,
                                       const std::string& folder) {
        exporting::ExportJob job = wholeRowJob(row.FirstSector, row.LastSector, records::kMaxBlockItems, kind, folder);
        job.request.Entry = row;
        job.RecordFormat = recordFormat;
        return job;
    }
    static exporting::ExportJob wideJob(const TEntryRowWide& row, ExportKind kind, const std::string& folder) {
        exporting::ExportJob job =
            wholeRowJob(row.FirstSector, row.LastSector, records::kMaxWideBlockItems, kind, folder);
        job.request.WideEntry = row;
        job.family = &storage::kWideDiskFamily;
        job.SelChannel = 1;
        return job;
    }
    static exporting::ExportJob fileJob(const std::string& file, int32_t recordFormat, bool nvr, ExportKind kind,
                                        const std::string& folder) {
        exporting::ExportJob job = sampletest::operatorJob(kind, folder);
        TVodFileRow row;
        row.FilePath = file;
        row.FileName = std::filesystem::path(file).filename().string();
        row.NvrFlag = nvr ? 1 : 0;
        job.request.FileEntry = row;
        job.family = nvr ? &storage::kNvrFileFamily : &storage::kRecordingFileFamily;
        job.SelChannel = 1;
        job.RecordFormat = recordFormat;
        job.size720 = false;
        const uint64_t blocks = (std::filesystem::file_size(file) + kBlockSectors * kSectorBytes - 1) /
                                (kBlockSectors * kSectorBytes);
        job.range.EndBlock = int32_t(blocks) - 1;
        job.range.EndPicture = int32_t(nvr ? records::kMaxWideBlockItems : records::kMaxBlockItems) - 1;
        job.range.EndAddress = UINT32_MAX;
        return job;
    }

    // Both kinds of the job over the clean copy, then over the harmed one.
    // The harmed export ends with text 5, each AVI frame at a clean frame's
    // place, each file the clean file of its name, fewer of them than clean.
    static void expectLossesKeepPlaces(const std::function<exporting::ExportJob(ExportKind, const std::string&)>& jobOf,
                                       const std::function<void()>& harm, const std::string& what,
                                       Judged judged = {}) {
        const ScratchDir out;
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
            ASSERT_EQ(runJob(jobOf(kind, out.file("clean")))->result, exporting::kExportComplete) << what;
        harm();
        EXPECT_EQ(runJob(jobOf(ExportKind::Avi, out.file("harmed")))->result, exporting::kBlocksLost) << what;
        // The files have no sound to lose.
        EXPECT_EQ(runJob(jobOf(ExportKind::Jpg, out.file("harmed")))->result,
                  judged.picturesLost ? exporting::kBlocksLost : exporting::kExportComplete)
            << what;
        expectKeptInPlace(out, what, judged);
    }

    // The harmed exports in `out` against the clean ones: each AVI frame at
    // a clean frame's place, each file the clean file of its name, and the
    // frames those of the files kept.
    static void expectKeptInPlace(const ScratchDir& out, const std::string& what, Judged judged = {}) {
        const std::vector<int64_t> clean = framePositions(out.file("clean/out.avi"));
        const std::vector<int64_t> harmed = framePositions(out.file("harmed/out.avi"));
        if (judged.picturesLost)
            EXPECT_LT(harmed.size(), clean.size()) << what;
        else
            EXPECT_EQ(harmed, clean) << what;
        EXPECT_TRUE(std::includes(clean.begin(), clean.end(), harmed.begin(), harmed.end()))
            << what << ": a frame is not at a clean frame's place";
        EXPECT_TRUE(decodesCleanly(out.file("harmed/out.avi"))) << what;
        const std::vector<std::string> cleanNames = filesIn(out.file("clean/out"));
        const std::vector<std::string> names = filesIn(out.file("harmed/out"));
        EXPECT_EQ(names.size(), harmed.size()) << what;
        for (const std::string& name : names)
            EXPECT_TRUE(readWholeFile(out.file("harmed/out/" + name)) == readWholeFile(out.file("clean/out/" + name)))
                << what << ": " << name << " is not the clean export's " << name;
        // The clean export's n-th file and n-th frame are one picture: the
        // frames kept are those of the files kept.
        ASSERT_EQ(cleanNames.size(), clean.size()) << what;
        std::vector<int64_t> framesOfFiles;
        for (const std::string& name : names) {
            const auto cleanFile = std::find(cleanNames.begin(), cleanNames.end(), name);
            if (cleanFile != cleanNames.end()) framesOfFiles.push_back(clean[size_t(cleanFile - cleanNames.begin())]);
        }
        EXPECT_EQ(harmed, framesOfFiles) << what << ": the frames are not those of the pictures kept";
    }

};

// A copy of a sample medium in the test's own scratch folder, as sparse as
// the medium (a disk image is mostly holes).
std::string copyOf(const std::string& sample, const ScratchDir& scratch, const std::string& name) {
    const std::string copy = scratch.file(name);
    EXPECT_EQ(runTool("cp --sparse=always " + quoted(sample) + " " + quoted(copy)).exitCode, 0) << sample;
    return copy;
}

int32_t recordFormatOf(const std::string& image, const TEntryRow& row) {
    const DriveList drives(image);
    TNoxTool nox;
    std::vector<uint8_t> header(records::kBlockHeaderBytes);
    TRecordingFacts facts;
    if (!nox.DetectDisk(0) || !nox.ReadBlockHeader(header, 0, row.FirstSector, facts)) return -1;
    return facts.RecordFormat;
}

struct DiskRowCase {
    const char* name;
    size_t row;
    // Harms the copy of the image, given the row.
    std::function<void(const std::string& image, const TEntryRow& row)> harm;
    bool picturesLost = true;
    friend void PrintTo(const DiskRowCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedDiskRow : public ImagerDamage, public testing::WithParamInterface<DiskRowCase> {};

TEST_P(DamagedDiskRow, EndsWithTheReadErrorAndKeepsEveryPictureInPlace) {
    const DiskRowCase& c = GetParam();
    const ScratchDir scratch;
    const std::string image = copyOf(sample("disk0.img"), scratch, "disk0.img");
    const TEntryRow row = diskRows(image).at(c.row);
    const int32_t format = recordFormatOf(image, row);
    const DriveList drives(image);
    expectLossesKeepPlaces([&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        return rowJob(row, format, kind, folder);
    }, [&] { c.harm(image, row); }, c.name, {.picturesLost = c.picturesLost});
}

const DiskRowCase kDiskRowCases[] = {
    {.name = "the_first_block_header_zero_filled",
     .row = 0,
     .harm = [](const std::string& image, const TEntryRow& row) {
         zeroSectors(image, row.FirstSector, records::kBlockHeaderSectors);
     }},
    {.name = "128_sectors_zero_filled_over_pictures",
     .row = 1,
     .harm = [](const std::string& image, const TEntryRow& row) {
         zeroSectors(image, itemSector(image, row.FirstSector, 5), 128);
     }},
    {.name = "an_mpeg4_group_zero_filled",
     .row = kMpeg4Row,
     .harm = [](const std::string& image, const TEntryRow& row) {
         const uint64_t first = itemSector(image, row.FirstSector, 4);
         zeroSectors(image, first, itemSector(image, row.FirstSector, 5) - first);
     }},
    {.name = "25_multiplexed_pictures_zero_filled",
     .row = kMultiplexedRow,
     .harm = [](const std::string& image, const TEntryRow& row) {
         const uint64_t first = itemSector(image, row.FirstSector, 20);
         zeroSectors(image, first, itemSector(image, row.FirstSector, 45) - first);
     }},
    {.name = "an_audio_item_past_its_block",
     .row = 7,
     .harm = [](const std::string& image, const TEntryRow& row) {
         patchImage(image, (uint64_t(row.FirstSector) + kBlockSectors) * kSectorBytes + kItemTableOffset, {0x88, 0x13});
     },
     .picturesLost = false},
    // Zeros read as an audio part that holds no sound.
    {.name = "an_audio_part_zero_filled",
     .row = 7,
     .harm = [](const std::string& image, const TEntryRow& row) {
         const uint64_t block = uint64_t(row.FirstSector) + kBlockSectors;
         const uint64_t part = itemSector(image, block, 0);
         zeroSectors(image, part, itemSector(image, block, 1) - part);
     },
     .picturesLost = false},
    {.name = "an_image_that_ends_inside_the_row",
     .row = 7,
     .harm = [](const std::string& image, const TEntryRow&) { std::filesystem::resize_file(image, 28286976); }},
};

INSTANTIATE_TEST_SUITE_P(ImagerDamage, DamagedDiskRow, testing::ValuesIn(kDiskRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The MPEG-4 row's blocks as a recording file, a group of it zero-filled.
TEST_F(ImagerDamage, AZeroFilledGroupOfARecordingFileKeepsItsSlot) {
    const ScratchDir scratch;
    const TEntryRow row = diskRows(sample("disk0.img")).at(kMpeg4Row);
    const uint64_t blocks = (row.LastSector - row.FirstSector) / kBlockSectors + 1;
    const std::string file = scratch.file("20060309_161500.VOD");
    const std::vector<uint8_t> bytes = readImage(sample("disk0.img"), uint64_t(row.FirstSector) * kSectorBytes,
                                                 size_t(blocks * kBlockSectors * kSectorBytes));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    expectLossesKeepPlaces([&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        return fileJob(file, records::kMpeg4RecordFormat, false, kind, folder);
    }, [&] {
        const uint64_t first = itemSector(file, 0, 4);
        zeroSectors(file, first, itemSector(file, 0, 5) - first);
    }, "a zero-filled group of a file");
}

// A range that begins at a later block of its recording (the four-picture
// file's second of three), whose header an imager left zero-filled: the
// pictures still behind it give the range's pictures their places.
TEST_F(ImagerDamage, ARangeFromALaterBlockWhoseHeaderIsZeroFilledKeepsItsPlaces) {
    const ScratchDir scratch;
    const std::string file = copyOf(sample("vod/20060308_090000.VOD"), scratch, "20060308_090000.VOD");
    expectLossesKeepPlaces([&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        exporting::ExportJob job = fileJob(file, 0, false, kind, folder);
        job.range.StartBlock = 1;
        job.range.StartAddress = kBlockSectors;
        return job;
    }, [&] { zeroSectors(file, kBlockSectors, records::kBlockHeaderSectors); }, "the range's first header zero-filled");
}

// A disk written over: the free tail of a block whose header an imager left
// zero-filled holds pictures of a later row, which take no slot of the
// block's, so the pictures after the block keep their clean places. Row
// 0's first block, its tail holding 46 sectors (four pictures) of row 1;
// a recording file's second block, 739 sectors (some sixty pictures) of
// row 6.
TEST_F(ImagerDamage, ALaterRowsPicturesInTheTailOfALostBlockTakeNoSlots) {
    struct Case {
        const char* name;
        const char* medium;  // of the sample media; the disk: its row 0
        uint64_t block;      // of the recording, counted in sectors
        size_t laterRow;
        uint64_t sectors;
    };
    const Case cases[] = {
        {.name = "46 sectors of row 1 in row 0", .medium = "disk0.img", .block = 0, .laterRow = 1, .sectors = 46},
        {.name = "739 sectors of row 6 in a file",
         .medium = "vod/20060308_090000.VOD",
         .block = kBlockSectors,
         .laterRow = 6,
         .sectors = 739},
    };
    for (const Case& c : cases) {
        const ScratchDir scratch;
        const std::vector<uint8_t> later = laterPictures(c.laterRow, c.sectors);
        const std::string path = copyOf(sample(c.medium), scratch, std::filesystem::path(c.medium).filename());
        const bool disk = std::string(c.medium) == "disk0.img";
        const TEntryRow row = disk ? diskRows(path).at(0) : TEntryRow{};
        const int32_t format = disk ? recordFormatOf(path, row) : 0;
        const uint64_t block = row.FirstSector + c.block;
        std::optional<DriveList> drives;
        if (disk) drives.emplace(path);
        expectLossesKeepPlaces([&](ExportKind kind, const std::string& folder) {
            std::filesystem::create_directories(folder);
            return disk ? rowJob(row, format, kind, folder) : fileJob(path, 0, false, kind, folder);
        }, [&] {
            patchImage(path, freeTailOf(path, block) * kSectorBytes, later);
            zeroSectors(path, block, records::kBlockHeaderSectors);
        }, c.name);
    }
}

// The same range with its whole first block zero-filled: nothing is left of
// its pictures, and those after it go where their whole-second times put
// them on the recording's time line, which the block before the range
// gives: never after their clean places, and less than a second before.
TEST_F(ImagerDamage, ARangeFromALaterBlockAllZeroFilledPlacesThePicturesAfterItByTheirTimes) {
    const ScratchDir scratch;
    const std::string file = copyOf(sample("vod/20060308_090000.VOD"), scratch, "20060308_090000.VOD");
    const auto jobOf = [&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        exporting::ExportJob job = fileJob(file, 0, false, kind, folder);
        job.range.StartBlock = 1;
        job.range.StartAddress = kBlockSectors;
        return job;
    };
    const ScratchDir out;
    ASSERT_EQ(runJob(jobOf(ExportKind::Avi, out.file("clean")))->result, exporting::kExportComplete);
    zeroSectors(file, kBlockSectors, kBlockSectors);
    EXPECT_EQ(runJob(jobOf(ExportKind::Avi, out.file("harmed")))->result, exporting::kBlocksLost);
    const std::vector<int64_t> clean = framePositions(out.file("clean/out.avi"));
    const std::vector<int64_t> harmed = framePositions(out.file("harmed/out.avi"));
    ASSERT_FALSE(harmed.empty());
    ASSERT_LT(harmed.size(), clean.size());
    // The pictures kept are the clean export's last ones, one frame step apart.
    const std::vector<int64_t> kept(clean.end() - std::ptrdiff_t(harmed.size()), clean.end());
    constexpr int64_t kFramesASecond = 30;  // the stream of its 720 x 480 pictures
    for (size_t k = 0; k < harmed.size(); ++k) {
        EXPECT_LE(harmed[k], kept[k]) << k;
        EXPECT_GT(harmed[k], kept[k] - kFramesASecond) << k;
    }
}

// Recording files cut short by an acquisition that stopped early.
TEST_F(ImagerDamage, ARecordingFileCutShortEndsWithTheReadError) {
    struct Cut {
        const char* name;
        uint64_t bytes;
        bool nvr;
    };
    for (const Cut& cut : {Cut{"20060308_090000.VOD", 4454400, false}, Cut{"20060308_170000.VOD", 512000, true}}) {
        const ScratchDir scratch;
        const std::string file = copyOf(sample("vod/" + std::string(cut.name)), scratch, cut.name);
        expectLossesKeepPlaces([&](ExportKind kind, const std::string& folder) {
            std::filesystem::create_directories(folder);
            return fileJob(file, 0, cut.nvr, kind, folder);
        }, [&] { std::filesystem::resize_file(file, cut.bytes); }, cut.name);
    }
}

// The wide row with its first block's header zero-filled: the camera's
// pictures in later blocks keep the frames and numbers they have in the
// clean export, which count from the camera's first picture in that block.
TEST_F(ImagerDamage, AWideRowWhoseFirstHeaderIsZeroFilledKeepsItsPlaces) {
    const ScratchDir scratch;
    const std::string image = copyOf(sample("diskwide.img"), scratch, "diskwide.img");
    const TEntryRowWide row = wideRows(image).at(0);
    const DriveList drives(image);
    expectLossesKeepPlaces([&](ExportKind kind, const std::string& folder) {
        std::filesystem::create_directories(folder);
        return wideJob(row, kind, folder);
    }, [&] { zeroSectors(image, row.FirstSector, records::kBlockHeaderSectors); }, "the first wide header zero-filled");
}

// The wide row with everything an imager's failing drive leaves at once: the
// row's last sector read as 0xFFFFFFFF, the first block claiming 0xFFFFFFFF
// items, the second block's item offsets all 0xFFFF, and the image cut
// inside its last block. The pictures kept keep the clean places, which
// count from the time of the camera's first picture in the lost block.
TEST_F(ImagerDamage, ADamagedWideRowEndsWithTheReadError) {
    const ScratchDir scratch;
    const std::string image = copyOf(sample("diskwide.img"), scratch, "diskwide.img");
    const TEntryRowWide row = wideRows(image).at(0);
    const DriveList drives(image);
    const ScratchDir out;
    std::filesystem::create_directories(out.file("clean"));
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        ASSERT_EQ(runJob(wideJob(row, kind, out.file("clean")))->result, exporting::kExportComplete);
    const uint64_t second = uint64_t(row.FirstSector) + kBlockSectors;
    patchLe32(image, uint64_t(row.FirstSector) * kSectorBytes + kItemCountOffset, 0xFFFFFFFFu);
    for (uint32_t k = 0; k < headerCount(image, second) && k < records::kMaxWideBlockItems; ++k)
        patchImage(image, second * kSectorBytes + kWideItemTableOffset + k * kWideItemBytes + 2, {0xFF, 0xFF});
    std::filesystem::resize_file(image, (uint64_t(row.LastSector) - kBlockSectors / 2) * kSectorBytes);
    TEntryRowWide damaged = row;
    damaged.LastSector = 0xFFFFFFFFu;
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        std::filesystem::create_directories(out.file("harmed"));
        EXPECT_EQ(runJob(wideJob(damaged, kind, out.file("harmed")))->result, exporting::kBlocksLost) << int(kind);
    }
    expectKeptInPlace(out, "the damaged wide row");
}

}  // namespace
