// AVI export of a JPEG recording: the export worker's thread body on a
// 2,000-picture 720 x 576 recording of the media writer's moving pictures on
// a disk image, against ffmpeg transcoding the same recorder JPEGs (written
// out as files beforehand) to a Microsoft Video 1 AVI. Both make 720 x 576
// frames; ours at the dialog's standing quality 3 with the time stamp drawn
// in, reading the disk, decoding, composing, encoding and writing, one
// picture after another on one thread. Figures in pictures per second of
// wall-clock time.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchFigures.h"
#include "export/ExportDispatch.h"
#include "export/ExportReporter.h"
#include "export/ExportWorker.h"
#include "tests/storage/ScratchDir.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/PictureSource.h"

namespace {

// A tenth of them in a short run.
uint32_t pictureCount = 2000;

// pictureCount is read at each call, so a short run's reduced count reaches both the disk and the
// JPEG files.
mediawriter::Recording benchRecording() {
    mediawriter::Recording r;
    r.pictures = pictureCount;
    r.width = 720;
    r.height = 576;
    r.fps = 25;
    return r;
}

struct Fixture {
    ScratchDir scratch;
    std::unique_ptr<DriveList> drives;
    exporting::ExportJob job;
    std::string jpegFolder;
};

Fixture& fixture() {
    // Built once, on the first call from whichever benchmark runs first, and shared by both. Each
    // benchmark calls fixture() before its timed loop, so writing the disk and the JPEGs is never
    // timed.
    static const std::unique_ptr<Fixture> f = [] {
        auto made = std::make_unique<Fixture>();
        Fixture& built = *made;
        const std::string image = built.scratch.file("disk0.img");
        mediawriter::DefaultDiskWriter disk(image);
        const mediawriter::WrittenRecording written = disk.area1().addRecording(benchRecording());
        // Taken before finish(): the row of the recording just added.
        const TEntryRow row = disk.area1().rows().back();
        // The image is finished before DriveList opens it.
        disk.finish();
        built.drives = std::make_unique<DriveList>(image);

        exporting::ExportJob& job = built.job;
        job.kind = exporting::ExportKind::Avi;
        job.request.Disk = 0;
        job.request.Entry = row;
        // EndBlock is the index of the last block, so its value is the block count minus one.
        job.range.EndBlock = int32_t(written.blocks.size()) - 1;
        // The start and end addresses are the sectors of the first and last pictures, so the range
        // spans the whole recording.
        job.range.StartAddress = written.blocks.front().pictures.front().sector;
        job.range.EndAddress = written.blocks.back().pictures.back().sector;
        job.OsdOn = 1;
        job.quality = 3;
        job.size720 = true;
        job.path = built.scratch.file("ours");
        job.prefix = "clip";
        // The export writes into this folder, so it must exist first.
        std::filesystem::create_directories(job.path);

        built.jpegFolder = built.scratch.file("jpeg");
        std::filesystem::create_directories(built.jpegFolder);
        // Built from the same recording description as the disk, so ffmpeg gets the same number
        // and size of pictures.
        const mediawriter::PictureSource source(benchRecording());
        for (uint32_t k = 0; k < pictureCount; ++k) {
            char name[32];
            // Zero-padded from 0 to match ffmpeg's %06d input pattern: 000000.jpg up to 001999.jpg
            // for 2000 pictures.
            std::snprintf(name, sizeof name, "/%06u.jpg", k);
            const std::vector<uint8_t> record = source.make(k).record;
            std::ofstream(built.jpegFolder + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
        }
        return made;
    }();
    return *f;
}

class Replacing final : public exporting::ExportHost {
public:
    // Overwrite is always allowed, so each repetition writes over the previous clip instead of
    // stopping to ask.
    bool askOverwrite(int) override { return true; }
    void informFreeSpaceExhausted() override {}
};

class Silent final : public exporting::ExportReporter {
public:
    void setProgress(int) override {}
    void showProgressControls(bool) override {}
    void showProcessing(bool) override {}
    void enableSave(bool) override {}
    void enableControls(bool) override {}
    void nameBatchOutput(const QString&, const QString&, const QString&) override {}
    void endBatch() override {}
    void clearTelemetry() override {}
    void passPictureTelemetry(const telemetry::PictureGpsOutcome&) override {}
};

void countPictures(benchmark::State& state) {
    // kIsRate divides the count by the run's time, which UseRealTime makes wall-clock: one pass of
    // 2000 pictures in 10 s gives 200 frames/s.
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * pictureCount, benchmark::Counter::kIsRate);
}

void BM_OurAviExport(benchmark::State& state) {
    Fixture& f = fixture();
    Replacing host;
    Silent reporter;
    // This is never set, so the export runs to its end.
    const std::atomic<bool> terminated{false};
    for (auto _ : state) {
        if (exporting::runExport(f.job, host, reporter, terminated, {}) != exporting::kExportComplete)
            state.SkipWithError("the export did not complete");
    }
    countPictures(state);
}

void BM_FfmpegMsVideo1(benchmark::State& state) {
    Fixture& f = fixture();
    // -y lets each repetition overwrite the same AVI, and -v error keeps ffmpeg's output to
    // failures.
    const std::string command = "ffmpeg -v error -y -framerate 25 -i '" + f.jpegFolder + "/%06d.jpg' -c:v msvideo1 '" +
                                f.scratch.file("ffmpeg.avi") + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    }
    countPictures(state);
}

// One pass is the whole recording, so each repetition runs it once, and the reporter keeps the
// median of the repetitions.
BENCHMARK(BM_OurAviExport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FfmpegMsVideo1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // This must come before the fixture is built, which happens first in a benchmark: 2000 becomes
    // 200.
    if (benchfigures::isShortRun(argc, argv)) pictureCount /= 10;
    if (!benchfigures::initialize(argc, argv, 3)) return 1;
    benchfigures::FigureReporter reporter("median", benchfigures::framesPerSecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter["BM_OurAviExport"];
    const double ffmpeg = reporter["BM_FfmpegMsVideo1"];
    std::printf("\nAVI export of %u recorded 720x576 JPEG pictures to Microsoft Video 1:\n", pictureCount);
    std::printf("  ours (worker, quality 3)   %8.1f pictures/s\n", ours);
    std::printf("  ffmpeg msvideo1            %8.1f pictures/s\n", ffmpeg);
    // The ratio is printed only when both ran, since a failed benchmark reads 0.
    if (ours > 0 && ffmpeg > 0) std::printf("  ours / ffmpeg              %8.3f (goal at least 1.0)\n", ours / ffmpeg);
    return 0;
}
