// Pictures of a 5802 range lost as disk imagers and failing drives leave
// them: their sectors zero-filled, their record's length 0xFFFFFFFF, their
// first sector refused. The AVI takes its size from the chosen camera's
// first picture that reads, so that neither another camera's loss nor one of
// its own keeps it from being made; a lost picture keeps its place in both
// outputs, its thirteen frames empty and its file number free, and both
// exports end with text 5; with no picture of the camera to read, neither
// makes anything, and both end with text 5. Sound a header's audio part
// cannot give is lost too.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "storage/records/Le.h"
#include "tests/export/Disk5802TestSupport.h"
#include "tests/export/ExportJudges.h"
#include "tests/storage/TraceLines.h"

namespace {

using exporting::ExportKind;
using namespace disk5802test;
using namespace exporttest;

// BaseSectorPastTheDrive: the picture's header names 0xFFFFFFF0 as its
// base sector, which puts its pictures past the end of the sector addresses.
enum class Damage { ZeroFilled, ImpossibleLength, Refused, BaseSectorPastTheDrive };

// A picture of the recording: the header it belongs to and its camera.
struct PicturePlace {
    size_t header;
    int camera;
};

struct LossCase {
    const char* name;
    std::vector<PicturePlace> damaged;
    Damage damage;
    // The headers whose picture of camera 3 reaches the outputs.
    std::vector<size_t> kept;
    int32_t result;
    friend void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }
};

constexpr int kCamera = 3;
constexpr size_t kHeaders = 6;

std::vector<PicturePlace> everyPictureOf(int camera) {
    std::vector<PicturePlace> places;
    for (size_t h = 0; h < kHeaders; ++h) places.push_back({h, camera});
    return places;
}

const LossCase kLossCases[] = {
    {.name = "another_cameras_first_picture_zero_filled",
     .damaged = {{0, 1}},
     .damage = Damage::ZeroFilled,
     .kept = {0, 1, 2, 3, 4, 5},
     .result = exporting::kExportComplete},
    {.name = "another_cameras_first_picture_of_impossible_length",
     .damaged = {{0, 1}},
     .damage = Damage::ImpossibleLength,
     .kept = {0, 1, 2, 3, 4, 5},
     .result = exporting::kExportComplete},
    {.name = "another_cameras_first_picture_refused",
     .damaged = {{0, 1}},
     .damage = Damage::Refused,
     .kept = {0, 1, 2, 3, 4, 5},
     .result = exporting::kExportComplete},
    {.name = "its_own_first_picture_zero_filled",
     .damaged = {{0, kCamera}},
     .damage = Damage::ZeroFilled,
     .kept = {1, 2, 3, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "its_own_first_picture_of_impossible_length",
     .damaged = {{0, kCamera}},
     .damage = Damage::ImpossibleLength,
     .kept = {1, 2, 3, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "a_later_picture_zero_filled",
     .damaged = {{3, kCamera}},
     .damage = Damage::ZeroFilled,
     .kept = {0, 1, 2, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "a_later_picture_of_impossible_length",
     .damaged = {{3, kCamera}},
     .damage = Damage::ImpossibleLength,
     .kept = {0, 1, 2, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "a_later_picture_refused",
     .damaged = {{3, kCamera}},
     .damage = Damage::Refused,
     .kept = {0, 1, 2, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "its_headers_base_sector_past_the_drive",
     .damaged = {{3, kCamera}},
     .damage = Damage::BaseSectorPastTheDrive,
     .kept = {0, 1, 2, 4, 5},
     .result = exporting::kBlocksLost},
    {.name = "the_last_picture_zero_filled",
     .damaged = {{5, kCamera}},
     .damage = Damage::ZeroFilled,
     .kept = {0, 1, 2, 3, 4},
     .result = exporting::kBlocksLost},
    {.name = "every_picture_of_the_camera_zero_filled",
     .damaged = everyPictureOf(kCamera),
     .damage = Damage::ZeroFilled,
     .kept = {},
     .result = exporting::kNoPictureExported},
};

uint32_t pictureSector(const Disk5802Recording& recording, const PicturePlace& place) {
    return recording.written.headers.at(place.header).pictureSectors.at(size_t(place.camera - 1));
}

// Damages the pictures on the image; the sector a drive is to refuse, if any.
std::optional<uint32_t> damage(const Disk5802Recording& recording, const LossCase& c) {
    std::optional<uint32_t> refused;
    for (const PicturePlace& place : c.damaged) {
        const uint32_t sector = pictureSector(recording, place);
        switch (c.damage) {
            case Damage::ZeroFilled:
                workertest::patchImage(recording.image, uint64_t(sector) * 512,
                                       std::vector<uint8_t>(recordAt(recording.image, sector).size(), 0));
                break;
            case Damage::ImpossibleLength:
                workertest::patchLe32(recording.image, uint64_t(sector) * 512 + 8, 0xFFFFFFFF);
                break;
            case Damage::Refused:
                refused = sector;
                break;
            case Damage::BaseSectorPastTheDrive:
                workertest::patchLe32(recording.image,
                                      uint64_t(recording.written.headers[place.header].sector) * 512 + 184, 0xFFFFFFF0);
                break;
        }
    }
    return refused;
}

class Loss5802 : public testing::TestWithParam<LossCase> {};

TEST_P(Loss5802, EachPictureKeepsItsPlaceInBothOutputs) {
    const LossCase& c = GetParam();
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(kHeaders, 4));
    // The records as written, for the files to be judged against.
    std::vector<std::vector<uint8_t>> records;
    for (const size_t h : c.kept) records.push_back(recordAt(recording.image, pictureSector(recording, {h, kCamera})));
    const std::optional<uint32_t> refused = damage(recording, c);
    std::optional<workertest::WatchedDrives> drives;
    workertest::RunOptions options;
    if (refused) {
        drives.emplace(workertest::refusingSectors(*refused, 1));
        options.services.drives = &*drives;
    }
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg}) {
        exporting::ExportJob job = job5802(recording, kind, scratch.path(), "clip");
        job.SelChannel = kCamera;
        EXPECT_EQ(workertest::runJob(job, options)->result, c.result) << (kind == ExportKind::Avi ? "AVI" : "JPEG");
    }

    // Header h's picture is frame 13 (h + 1) and file h.
    std::vector<int64_t> frames;
    std::vector<std::string> names;
    for (const size_t h : c.kept) {
        frames.push_back(int64_t(h + 1) * 13);
        names.push_back(numberedName(h));
    }
    const std::string avi = scratch.file("clip.avi");
    const std::string folder = scratch.file("clip");
    if (c.kept.empty()) {
        EXPECT_FALSE(workertest::fileExists(avi));
        EXPECT_FALSE(workertest::fileExists(folder));
        return;
    }
    EXPECT_EQ(framePositions(avi), frames);
    EXPECT_TRUE(decodesCleanly(avi));
    ASSERT_EQ(workertest::filesIn(folder), names);
    for (size_t n = 0; n < names.size(); ++n) {
        const std::vector<uint8_t> file = readWholeFile(folder + "/" + names[n]);
        EXPECT_TRUE(carriesHeaderOf(file, records[n])) << names[n];
        expectExportedJpeg(file, names[n]);
    }
}

INSTANTIATE_TEST_SUITE_P(Export5802, Loss5802, testing::ValuesIn(kLossCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A header's audio part whose sound the drive refuses: every picture is in
// place, the sound of the headers after it plays from their own frames with
// silence for the part lost, and the export ends with text 5.
TEST(Loss5802Sound, AnAudioPartThatCannotBeReadIsSoundLost) {
    ScratchDir scratch;
    const Disk5802Recording recording = write5802Recording(scratch, streamRecording(kHeaders, 2));
    // The part's first sector follows its header and counts the sound's sectors after it.
    workertest::WatchedDrives drives(workertest::refusingSectors(recording.written.headers[2].sector + 2, 1));
    workertest::RunOptions options;
    options.services.drives = &drives;
    TraceLines trace;
    EXPECT_EQ(workertest::runJob(job5802(recording, ExportKind::Avi, scratch.path(), "clip"), options)->result,
              exporting::kBlocksLost);
    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(framePositions(avi), (std::vector<int64_t>{13, 26, 39, 52, 65, 78}));
    EXPECT_TRUE(decodesCleanly(avi));
    const std::vector<uint8_t> sound = aviSound(avi);
    size_t at = 0;
    for (const size_t h : {0, 1, 3, 4, 5}) {
        // 41100 sound bytes a second, 50 frames a second, 13 frames a header.
        if (h == 3) at = std::max<size_t>(at, h * 13 * 41100 / 50);
        const std::vector<uint8_t> own = soundOf(recording.image, recording.written.headers[h].sector);
        ASSERT_GE(sound.size(), at + own.size()) << "header " << h;
        EXPECT_TRUE(std::equal(own.begin(), own.end(), sound.begin() + int64_t(at))) << "header " << h;
        at += own.size();
    }
    EXPECT_EQ(sound.size(), at);
    EXPECT_NE(trace.text.find("the sound at sector"), std::string::npos) << trace.text;
}

}  // namespace
