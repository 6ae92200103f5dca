// One picture to the screen: a change of the position on a 720 x 576
// recording of a disk image runs the picture fetch, which reads the block
// header and the picture, decodes it with PICTOR and paints it into the
// form's back buffer with its overlay. The reference is PICTOR's decode of
// the same records alone. After the runs it prints the time of each per
// picture and the ratio fetch / decode; run with --benchmark_repetitions=N
// to take the fastest of N.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "decoders/pictor/pictor.h"
#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

constexpr uint32_t kPictures = 60;
// Positions of one block that land on different pictures, in an order that
// changes the position at every step.
constexpr int kPositionStep = 5;

struct Fixture {
    QTemporaryDir folder;
    shell::StartForms forms;
    std::vector<std::vector<uint8_t>> records;  // every picture of the recording, as stored
};

std::vector<uint8_t> readRecord(const QString& image, const mediawriter::WrittenPicture& picture) {
    QFile file(image);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(picture.sector) * 512)) return {};
    const QByteArray bytes = file.read(qint64((picture.lengthBytes + 511) / 512 * 512));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A quad recording of 720 x 576 pictures on a disk image, shown by the main form.
void setUp(Fixture& f) {
    const QString image = f.folder.filePath(QStringLiteral("bench.img"));
    mediawriter::Recording r;
    r.width = 720;
    r.height = 576;
    r.recordFormat = 1;
    r.pictures = kPictures;
    mediawriter::WrittenRecording written;
    {
        mediawriter::DefaultDiskWriter disk(image.toStdString());
        written = disk.area1().addRecording(r);
        disk.finish();
    }
    for (const auto& block : written.blocks) {
        for (const auto& picture : block.pictures) f.records.push_back(readRecord(image, picture));
    }
    qputenv("QUILLON_DRIVES", image.toLocal8Bit());
    const QString settings = f.folder.filePath(QStringLiteral("Quillon.ini"));
    QFile file(settings);
    if (file.open(QIODevice::WriteOnly)) file.write("[State]\nWindow_State=1\n");
    file.close();
    f.forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
    f.forms.marlet->show();
    QCoreApplication::processEvents();
}

void fetchAndPaint(benchmark::State& state, Fixture* f) {
    QScrollBar* bar = f->forms.marlet->tbPicSel;
    const int last = std::min(bar->maximum(), 299);
    int position = 0;
    for (auto _ : state) {
        position = (position + kPositionStep) % (last + 1);
        bar->setValue(position);
    }
}

void decodeAlone(benchmark::State& state, Fixture* f) {
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& record = f->records[next++ % f->records.size()];
        PictorBitmap* bitmap = LoadJPG(nullptr, record.data(), int(record.size()));
        if (!bitmap) {
            state.SkipWithError("LoadJPG failed");
            return;
        }
        benchmark::DoNotOptimize(bitmap->pixels[0]);
        PictorReleaseBitmap(bitmap);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    shell::QuillonApplication application(argc, argv);
    Fixture fixture;
    setUp(fixture);
    benchmark::RegisterBenchmark("fetch_decode_paint/720x576", fetchAndPaint, &fixture)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", benchfigures::fastest);
    benchmark::RegisterBenchmark("pictor_decode/720x576", decodeAlone, &fixture)
        ->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", benchfigures::fastest);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchfigures::FigureReporter reporter("min", benchfigures::cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ours = reporter["fetch_decode_paint/720x576"];
    const double reference = reporter["pictor_decode/720x576"];
    std::printf("\n%-24s %16s %16s %14s\n", "picture", "to screen us", "decode us", "screen/decode");
    std::printf("%-24s %16.1f %16.1f %14.3f\n", "720x576 quad", ours, reference,
                reference > 0 ? ours / reference : 0.0);
    benchmark::Shutdown();
    fixture.forms = {};
    return 0;
}
