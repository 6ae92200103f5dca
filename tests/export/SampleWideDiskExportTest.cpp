// The sample media's wide disk exported as an operator would: a camera of
// its recording, chosen as the dialog's range covers it, as an AVI that
// ffprobe and ffmpeg accept, lasting as long as the camera's time values
// say, and as JPEG files djpeg reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "storage/families/WideDiskFamily.h"
#include "storage/records/BlockRecords.h"
#include "storage/records/IndexRecords.h"
#include "tests/common/SharedSampleMedia.h"
#include "tests/export/ExportJudges.h"
#include "tests/export/SampleExportSupport.h"
#include "tests/export/WorkerTestSupport.h"

namespace {

using exporting::ExportKind;
using namespace exporttest;

std::vector<TEntryRowWide> wideRows() {
    return sampletest::entryRows<TEntryRowWide>([](TNoxTool& nox, std::span<uint8_t> table, uint32_t& count) {
        return storage::LoadWideEntryTable(nox, 0, table, count);
    });
}

// The whole recording, from its first item, as the dialog's range would cover it.
exporting::ExportJob wholeRow(const TEntryRowWide& row, ExportKind kind, int32_t camera, const std::string& folder) {
    exporting::ExportJob job = sampletest::operatorJob(kind, folder);
    job.request.WideEntry = row;
    job.family = &storage::kWideDiskFamily;
    job.SelChannel = camera;
    job.range.EndBlock = int32_t((row.LastSector - row.FirstSector) / records::kBlockSectors);
    job.range.EndPicture = int32_t(records::kMaxWideBlockItems) - 1;
    job.range.StartAddress = row.FirstSector;
    job.range.EndAddress = row.LastSector;
    return job;
}

// The time values (milliseconds) of a camera's pictures as the row's block
// headers list them.
std::vector<int32_t> cameraTimes(const std::string& image, const TEntryRowWide& row, int32_t camera) {
    std::vector<int32_t> times;
    for (uint32_t sector = row.FirstSector; sector <= row.LastSector; sector += records::kBlockSectors) {
        const std::optional<TWideBlockHeader> header =
            TWideBlockHeader::read(workertest::readImage(image, uint64_t(sector) * 512, records::kBlockHeaderBytes));
        if (!header) break;
        for (uint32_t i = 0; i < std::min<uint32_t>(header->ItemCount, records::kMaxWideBlockItems); ++i) {
            const TWidePictureItem& item = header->Items[i];
            if (item.SkipFlag == 0 && int32_t(item.Channel) + 1 == camera) times.push_back(item.TimeMs);
        }
    }
    return times;
}

TEST(SampleWideDisk, ItsCamerasExportAsAviAndJpegFiles) {
    const DriveList drives(sampletest::sharedSample("diskwide.img"));
    const std::vector<TEntryRowWide> rows = wideRows();
    ASSERT_EQ(rows.size(), 1u);
    const ScratchDir out;
    for (const int32_t camera : {1, 8}) {
        const std::string what = "camera " + std::to_string(camera);
        const std::string folder = out.file(std::to_string(camera));
        std::filesystem::create_directories(folder);
        for (const ExportKind kind : {ExportKind::Avi, ExportKind::Jpg})
            ASSERT_EQ(workertest::runJob(wholeRow(rows[0], kind, camera, folder))->result, exporting::kExportComplete)
                << what;

        const std::string avi = folder + "/out.avi";
        expectPlayableAvi(avi, what);
        const auto streams = probeStreams(avi);
        for (size_t s = 1; s < streams.size(); ++s) EXPECT_EQ(streams[s].codecName, "pcm_mulaw") << what;
        EXPECT_FALSE(probePackets(avi, "v").empty()) << what;
        // The pictures span their time values and one picture's time more.
        const std::vector<int32_t> times = cameraTimes(sampletest::sharedSample("diskwide.img"), rows[0], camera);
        ASSERT_GE(times.size(), 2u) << what;
        const double interval = double(times.back() - times.front()) / double(times.size() - 1) / 1000;
        const double span = double(times.back() - times.front()) / 1000 + interval;
        EXPECT_NEAR(aviDurations(avi).video, span, interval) << what;

        expectJpegFiles(folder + "/out", what);
    }
}

}  // namespace
