// Recording files of the NVR kind in File Mode: their blocks are wide
// blocks, exported by their items as a wide-format disk's are, the chosen
// camera's pictures as frames or files and its audio records as the sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/records/BlockRecords.h"
#include "storage/records/Le.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/WideTestSupport.h"
#include "tools/mediawriter/PictureSource.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using exporting::ExportKind;
using namespace widetest;
using namespace exporttest;

constexpr uint64_t kSectorBytes = 512;

// Three blocks of nine pictures of eight cameras, each block with the audio
// record of its first picture's camera: camera 2 took pictures 1, 9, 17 and
// 25 and the second block's sound, recorded as a wide disk records it and
// played from its own time.
TEST(NvrFile, ExportsTheChosenCamerasPicturesAndSound) {
    ScratchDir scratch;
    const mediawriter::Recording r = eightCameras(360, 240, 27, 9);
    const std::string path = scratch.file("nvr.VOD");
    const mediawriter::WrittenRecording written = mediawriter::writeVodFile(path, r, {.nvr = true});
    ASSERT_EQ(written.blocks.size(), 3u);
    ASSERT_EQ(picturesOf(written, 2), (std::vector<size_t>{1, 9, 17, 25}));
    for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
        ASSERT_EQ(workertest::runJob(nvrFileJob(path, kind, scratch.path()))->result, exporting::kExportComplete);

    const std::string avi = scratch.file("clip.avi");
    EXPECT_EQ(framePositions(avi).size(), 4u);
    EXPECT_TRUE(decodesCleanly(avi));
    // The record lies at picture 9's time, 125 ms after camera 2's first
    // picture: silence until then.
    const uint64_t audio = uint64_t(*written.blocks[1].audioSector) * kSectorBytes;
    const std::vector<uint8_t> head = workertest::readImage(path, audio, kSectorBytes);
    std::vector<uint8_t> sound(875, 0xFF);
    const std::vector<uint8_t> record =
        workertest::readImage(path, audio + kSectorBytes, records::le32(head.data() + 8));
    sound.insert(sound.end(), record.begin(), record.end());
    EXPECT_EQ(aviSound(avi), sound);
    // The same wide blocks sound at the wide disk's rate, as from the disk.
    EXPECT_TRUE(carriesMuLawSound(avi, 7000, 1));

    // Picture 9, the second block's first, is a file as every other one.
    const std::string folder = scratch.file("clip");
    ASSERT_EQ(workertest::filesIn(folder), numberedNames(4));
    const mediawriter::PictureSource source(r);
    const size_t pictures[] = {1, 9, 17, 25};
    for (size_t n = 0; n < 4; ++n) {
        const std::vector<uint8_t> file = readWholeFile(folder + "/" + numberedName(n));
        EXPECT_TRUE(carriesHeaderOf(file, source.make(uint32_t(pictures[n])).record)) << numberedName(n);
        expectExportedJpeg(file, numberedName(n));
    }
}

}  // namespace
