// Exports across one picture the disk cannot read, judged from outside: the
// picture is left out of the AVI (ffprobe gives where the others lie) and
// of the numbered JPEG files (djpeg reads them), and the export ends with
// text 5 as a lost block does, keeping what it wrote. A picture that reads
// but is no picture leaves the export complete, as does an unreadable
// picture of a camera the export does not take.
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
#include "tests/export/ExportJudges.h"
#include "tests/export/Mpeg4ExportSupport.h"
#include "tests/export/WideTestSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"

namespace {

using exporting::ExportKind;
using namespace workertest;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;

enum class Recorded { JpegDisk, WideDisk, Mpeg4Disk };
enum class Harm {
    FirstSectorUnreadable,  // the disk cannot read the record's first sector
    LastSectorUnreadable,   // nor, in the other case, its last one
    NoPicture,              // the record reads, but its first bytes are no picture's
};

struct LostPictureCase {
    const char* name;
    Recorded recorded;
    Harm harm;
    size_t picture;       // the record harmed, counted over the recording
    size_t framesLost;    // the AVI frames and JPEG files it costs the export
    int32_t result;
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
     .result = exporting::kExportComplete},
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
};

// Eight field pictures of 352 x 240 in two blocks; eight cameras taking
// turns over 48 pictures in two blocks; or four groups of three frames, two
// a block.
struct HarmedRecording {
    std::optional<DiskRecording> disk;
    std::optional<widetest::WideRecording> wide;
    bool mpeg4 = false;

    HarmedRecording(const ScratchDir& scratch, Recorded recorded) {
        switch (recorded) {
        case Recorded::JpegDisk: {
            mediawriter::Recording r;
            r.width = 352;
            r.height = 240;
            r.fps = 20;
            r.pictures = 8;
            r.picturesPerBlock = 4;
            disk = writeDiskRecording(scratch, r);
            break;
        }
        case Recorded::WideDisk:
            wide = widetest::writeWideRecording(scratch, widetest::eightCameras(360, 240, 48, 24));
            break;
        case Recorded::Mpeg4Disk:
            disk = writeDiskRecording(scratch, gopstest::groupRecording({.framesPerSecond = 3,
                                                                         .groups = 4,
                                                                         .framesPerGroup = 3,
                                                                         .groupsPerBlock = 2,
                                                                         .audio = false}));
            mpeg4 = true;
            break;
        }
    }

    const std::string& image() const { return wide ? wide->image : disk->image; }
    const mediawriter::WrittenRecording& written() const { return wide ? wide->written : disk->written; }

    exporting::ExportJob job(ExportKind kind, const std::string& folder) const {
        std::filesystem::create_directories(folder);
        exporting::ExportJob j = wide ? widetest::wideJob(*wide, kind, folder, "clip") : diskJob(*disk, kind, folder, "clip");
        if (mpeg4) j.RecordFormat = records::kMpeg4RecordFormat;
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
    if (c.harm == Harm::NoPicture) patchImage(r.image(), harmed.sector * kSectorBytes, {0, 0});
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
        EXPECT_NE(trace.text.find("sector " + std::to_string(harmed.sector) + " cannot be read from the"),
                  std::string::npos)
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
    EXPECT_TRUE(decodesCleanly(avi));
    EXPECT_EQ(filesIn(scratch.file("harmed/clip")).size(), cleanFiles - c.framesLost);
    expectJpegFiles(scratch.file("harmed/clip"), "the pictures around the lost one");
}

INSTANTIATE_TEST_SUITE_P(ExportLoss, LostPicture, testing::ValuesIn(kLostPictureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
