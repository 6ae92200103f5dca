// What an export's trace says of where the recording's bytes come from: a
// picture lost past the end of an image cut short, or refused by the disk,
// is traced as the disk's, one past the end of a recording file cut short
// as the file's; and the MPEG-4 walk traces the sector of each group it
// reads and hands on for a disk's recording only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>

#include "tests/export/Mpeg4ExportSupport.h"
#include "tests/export/WorkerTestSupport.h"
#include "tests/storage/TraceLines.h"

namespace {

using exporting::ExportKind;
using namespace workertest;

constexpr uint64_t kSectorBytes = 512;
constexpr size_t kHarmedPicture = 5;

enum class Recorded { JpegDisk, JpegFile, Mpeg4Disk, Mpeg4File };
enum class Harm {
    None,
    CutInside,           // the image or file ends one sector into the harmed picture
    FirstSectorRefused,  // the disk cannot read the harmed picture's first sector
};

struct MediumTraceCase {
    const char* name;
    Recorded recorded;
    Harm harm = Harm::None;
    // How the loss of the harmed picture is traced after "export: the
    // picture at sector N", and the medium the trace must not name.
    const char* lossTraced = nullptr;
    const char* otherMedium = nullptr;
    // Each group's sector traced as read and as handed on.
    bool groupSectorsTraced = false;
    friend void PrintTo(const MediumTraceCase& c, std::ostream* out) { *out << c.name; }
};

const MediumTraceCase kCases[] = {
    {.name = "a_picture_past_the_end_of_a_cut_image",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::CutInside,
     .lossTraced = " lies past the end of the disk and is lost\n",
     .otherMedium = "file"},
    {.name = "a_picture_past_the_end_of_a_cut_file",
     .recorded = Recorded::JpegFile,
     .harm = Harm::CutInside,
     .lossTraced = " lies past the end of the file and is lost\n",
     .otherMedium = "disk"},
    {.name = "a_picture_the_disk_refuses",
     .recorded = Recorded::JpegDisk,
     .harm = Harm::FirstSectorRefused,
     .lossTraced = " cannot be read from the disk and is lost\n",
     .otherMedium = "file"},
    {.name = "groups_on_a_disk", .recorded = Recorded::Mpeg4Disk, .groupSectorsTraced = true},
    {.name = "groups_in_a_file", .recorded = Recorded::Mpeg4File, .groupSectorsTraced = false},
};

class MediumTrace : public testing::TestWithParam<MediumTraceCase> {};

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", unsigned(value));
    return text;
}

const mediawriter::WrittenPicture& pictureOf(const mediawriter::WrittenRecording& written, size_t k) {
    for (const mediawriter::WrittenBlock& block : written.blocks) {
        if (k < block.pictures.size()) return block.pictures[k];
        k -= block.pictures.size();
    }
    throw std::out_of_range("no such picture");
}

TEST_P(MediumTrace, NamesWhereTheRecordingIsRead) {
    const MediumTraceCase& c = GetParam();
    ScratchDir scratch;
    const bool mpeg4 = c.recorded == Recorded::Mpeg4Disk || c.recorded == Recorded::Mpeg4File;
    const bool onDisk = c.recorded == Recorded::JpegDisk || c.recorded == Recorded::Mpeg4Disk;
    const gopstest::GroupSource source = gopstest::writeGroups(
        scratch,
        mpeg4 ? gopstest::groupRecording(
                    {.framesPerSecond = 3, .groups = 4, .framesPerGroup = 3, .groupsPerBlock = 2, .audio = false})
              : twoFieldBlocks(),
        onDisk ? gopstest::Where::Disk : gopstest::Where::File);
    const std::string folder = scratch.file("out");
    std::filesystem::create_directories(folder);
    exporting::ExportJob job = mpeg4 ? gopstest::groupsJob(source, ExportKind::Avi, folder, "clip")
                                     : (onDisk ? diskJob(*source.disk, ExportKind::Avi, folder, "clip")
                                               : fileJob(*source.file, ExportKind::Avi, folder, "clip"));
    job.size720 = false;

    const uint32_t harmed = c.harm == Harm::None ? 0 : pictureOf(source.written(), kHarmedPicture).sector;
    if (c.harm == Harm::CutInside)
        std::filesystem::resize_file(onDisk ? source.disk->image : source.file->path, (harmed + 1) * kSectorBytes);
    WatchedDrives drives(c.harm == Harm::FirstSectorRefused
                             ? refusingSectors(harmed, 1)
                             : WatchedDrives::ReadCheck([](uint64_t, size_t) { return true; }));
    RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    EXPECT_EQ(runJob(job, options)->result, c.harm == Harm::None ? exporting::kExportComplete : exporting::kBlocksLost);

    if (c.lossTraced) {
        EXPECT_NE(trace.text.find("export: the picture at sector " + std::to_string(harmed) + c.lossTraced),
                  std::string::npos)
            << trace.text;
        EXPECT_EQ(trace.text.find(std::string("the end of the ") + c.otherMedium), std::string::npos) << trace.text;
        EXPECT_EQ(trace.text.find(std::string("read from the ") + c.otherMedium), std::string::npos) << trace.text;
    }
    if (!mpeg4) return;
    for (const mediawriter::WrittenBlock& block : source.written().blocks) {
        for (const mediawriter::WrittenPicture& group : block.pictures) {
            const std::string sector = hex(group.sector);
            EXPECT_EQ(trace.text.find("GOP read = " + sector + "\n") != std::string::npos, c.groupSectorsTraced)
                << sector << "\n"
                << trace.text;
            EXPECT_EQ(trace.text.find("GOP = " + sector + "\n") != std::string::npos, c.groupSectorsTraced)
                << sector << "\n"
                << trace.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Export, MediumTrace, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MediumTraceCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
