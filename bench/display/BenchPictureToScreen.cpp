// One picture to the screen, as the operator waits for it: the main form
// (offscreen) shows 720 x 576 recordings made of photographs on a disk
// image. Each run is a change of the position (the picture fetch reads the
// block header and the picture, PICTOR decodes it, the view draws it with
// its overlay into the form's back buffer) or a row click (the selection
// reads the entry's first header and picture once and draws it), followed
// by the paint the draw queued, which puts the picture on the canvas. The
// reference is PICTOR's decode of the same records alone. After the runs it
// prints the time of each per picture and the ratio screen / decode, each
// the fastest of repetitions run interleaved with the decode's, so that
// both meet the same load on the machine.
//
// The photographs are the Debian wallpapers of mate-backgrounds (scripts/bench
// installs them), each picture a different window of one of them; without
// them the media writer's made-up pictures stand in, and the benchmark says so.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "BenchForms.h"
#include "BenchPhotographs.h"
#include "decoders/pictor/pictor.h"
#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/TMarlet.h"
#include "shell/source/ListRows.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr int kPhotoWidth = 800;
constexpr int kPhotoHeight = 640;
constexpr int kPanStep = 9;  // pixels the window moves from one picture to the next
constexpr uint32_t kPictures = 60;
constexpr int kRows = 4;  // the recordings the row clicks go through
// Every position change lands on a new position, over the whole range.
constexpr int kPositionStep = 37;
constexpr int kRepetitions = 15;

struct Fixture {
    shell_test::FormOnMedia media;
    shell::StartForms forms;
    bool photographs = false;
    std::vector<std::vector<uint8_t>> records;       // every picture of the first recording, as stored
    std::vector<std::vector<uint8_t>> firstRecords;  // the first picture of each recording
    uint32_t firstSectors[kRows] = {};
};

// Picture `index`: a 720 x 576 window of a photograph, 24-bit RGB.
std::vector<uint8_t> photoPixels(const std::vector<QImage>& photos, uint32_t index) {
    const QImage& photo = photos[index % photos.size()];
    const int step = int(index / photos.size()) * kPanStep;
    return benchphotographs::packedRgb(benchphotographs::panWindow(photo, step, kWidth, kHeight));
}

std::vector<uint8_t> readRecord(const QString& image, const mediawriter::WrittenPicture& picture) {
    QFile file(image);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(picture.sector) * 512)) return {};
    const QByteArray bytes = file.read(qint64((picture.lengthBytes + 511) / 512 * 512));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Four recordings of 720 x 576 pictures on a disk image, the first of
// several blocks; the main form shows the disk.
void setUp(Fixture& f) {
    const std::vector<QImage> photos = benchphotographs::everyCovering(kPhotoWidth, kPhotoHeight);
    f.photographs = !photos.empty();
    if (!f.photographs) {
        std::fprintf(stderr, "no photographs in %s (scripts/bench installs mate-backgrounds): made-up pictures\n",
                     benchphotographs::folder().c_str());
    }
    const QString image = f.media.path(QStringLiteral("bench.img"));
    std::vector<mediawriter::WrittenRecording> written;
    {
        mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 1ull << 30});
        for (int row = 0; row < kRows; ++row) {
            mediawriter::Recording r;
            r.start = {2011, 9, 5, 0, uint8_t(10 + row), 0, 0};
            r.width = kWidth;
            r.height = kHeight;
            r.fps = 5;
            // Photographs go into plain pictures, and a 720 x 576 one is drawn whole from a recorder of the
            // layout format (format 0 draws field pictures only).
            r.recordFormat = 4;
            r.pictures = row == 0 ? kPictures : 8;
            const uint32_t first = uint32_t(row) * kPictures;
            if (f.photographs) {
                r.pixels = [&photos, first](uint32_t frame) { return photoPixels(photos, first + frame); };
            }
            written.push_back(disk.area1().addRecording(r));
            f.firstSectors[row] = written.back().firstSector();
        }
        disk.finish();
    }
    for (const auto& block : written[0].blocks) {
        for (const auto& picture : block.pictures) f.records.push_back(readRecord(image, picture));
    }
    for (const auto& recording : written) f.firstRecords.push_back(readRecord(image, recording.blocks[0].pictures[0]));
    f.forms = f.media.start(image);
}

// The list row that shows the recording, as the operator clicks it.
int listRowOf(Fixture& f, int row) { return benchforms::clickRecording(*f.forms.marlet, f.firstSectors[row]); }

// The click and the paint it queued.
void clickRow(TMarlet& m, int listRow) {
    shell::selectRow(m.DisklstvwRec, listRow);
    m.NVRlstvwRecClick(m.DisklstvwRec);
    QCoreApplication::sendPostedEvents();
}

void changePosition(benchmark::State& state, Fixture* f) {
    TMarlet& m = *f->forms.marlet;
    const int listRow = listRowOf(*f, 0);
    if (listRow < 0) {
        state.SkipWithError("the recording has no row");
        return;
    }
    clickRow(m, listRow);
    QScrollBar* bar = m.tbPicSel;
    int position = 0;
    for (auto _ : state) {
        position = (position + kPositionStep) % (bar->maximum() + 1);
        bar->setValue(position);
        QCoreApplication::sendPostedEvents();
    }
}

void clickRows(benchmark::State& state, Fixture* f) {
    TMarlet& m = *f->forms.marlet;
    std::vector<int> listRows;
    for (int row = 0; row < kRows; ++row) listRows.push_back(listRowOf(*f, row));
    if (std::count(listRows.begin(), listRows.end(), -1) != 0) {
        state.SkipWithError("a recording has no row");
        return;
    }
    size_t next = 0;
    for (auto _ : state) clickRow(m, listRows[next++ % listRows.size()]);
}

void decode(benchmark::State& state, const std::vector<std::vector<uint8_t>>& records) {
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& record = records[next++ % records.size()];
        PictorBitmap* bitmap = LoadJPG(nullptr, record.data(), int(record.size()));
        if (!bitmap) {
            state.SkipWithError("LoadJPG failed");
            return;
        }
        benchmark::DoNotOptimize(bitmap->pixels[0]);
        PictorReleaseBitmap(bitmap);
    }
}

void decodePictures(benchmark::State& state, Fixture* f) { decode(state, f->records); }
void decodeFirstPictures(benchmark::State& state, Fixture* f) { decode(state, f->firstRecords); }

void report(const benchfigures::FigureReporter& reporter, const char* what, const char* screen, const char* alone) {
    const double ours = reporter[screen];
    const double reference = reporter[alone];
    std::printf("%-24s %16.1f %16.1f %14.3f\n", what, ours, reference, reference > 0 ? ours / reference : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    shell::QuillonApplication application(argc, argv);
    Fixture fixture;
    setUp(fixture);
    const auto add = [&fixture](const char* name, void (*run)(benchmark::State&, Fixture*)) {
        benchmark::RegisterBenchmark(name, run, &fixture)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", benchfigures::fastest);
    };
    add("position_to_screen/720x576", changePosition);
    add("pictor_decode/720x576", decodePictures);
    add("row_click_to_screen/720x576", clickRows);
    add("pictor_decode_first/720x576", decodeFirstPictures);
    if (!benchfigures::initialize(argc, argv, kRepetitions)) return 1;
    benchfigures::FigureReporter reporter("min", benchfigures::cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%s\n", fixture.photographs ? "pictures: photographs" : "pictures: made-up (no photographs)");
    std::printf("%-24s %16s %16s %14s\n", "720x576", "to screen us", "decode us", "screen/decode");
    report(reporter, "position change", "position_to_screen/720x576", "pictor_decode/720x576");
    report(reporter, "row click", "row_click_to_screen/720x576", "pictor_decode_first/720x576");
    benchmark::Shutdown();
    fixture.forms = {};
    return 0;
}
