// The play tick as the viewer runs it: the main form (offscreen) plays
// 720 x 576 recordings made of photographs, a JPEG one and an MPEG-4 one, on
// a disk image. One tick is the timer's handler (the position move, the
// picture fetch with its decode and the draw into the form's back buffer)
// and the paint it queues that puts the picture on the canvas. Between ticks
// the benchmark waits out the timer's interval, so that the ticks play the
// time a running timer gives them.
//
// headroom = the play timer's interval at that speed / the time of one tick
// with its paint; at 2 or more the GUI thread is busy at most half the time.
// After the runs, 10 s of 32x play on the form's own timer: the process's
// CPU share (goal below half a core), the interval the timer really ran at and
// how long it stayed at 32x: the end of the recording may come first.
//
// The photographs are the Debian wallpapers of mate-backgrounds (scripts/bench
// installs them), each scaled to fill 800 x 640 and panned across, so that
// successive pictures differ as a moving camera's do.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "BenchForms.h"
#include "BenchPhotographs.h"
#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/common/SkinImage.h"
#include "storage/records/BlockRecords.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/RecTimeMath.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr int kPhotoWidth = 800;
constexpr int kPhotoHeight = 640;
constexpr int kPanStep = 4;             // pixels the camera moves from one picture to the next
constexpr int kPicturesPerPhoto = 20;   // then the next photograph
constexpr uint32_t kShortSeconds = 8;   // the recordings the ticks are timed on
constexpr uint32_t kLongSeconds = 340;  // the recordings of the 10 s at 32x
constexpr uint32_t kJpegFps = 25;
constexpr uint32_t kLongJpegFps = 5;  // 32x plays one picture a tick at any rate: fewer to write
constexpr int kGroupFrames = 25;
constexpr int kDistinctGroups = 8;  // the long MPEG-4 recording repeats them
int sharePlaySeconds = 10;  // of 32x play, a fifth of them in a short run
// Picture `index` of the moving camera: a 720 x 576 window of a photograph.
QImage cameraPicture(const std::vector<QImage>& photos, uint32_t index) {
    const QImage& photo = photos[(index / kPicturesPerPhoto) % photos.size()];
    const int step = int(index % kPicturesPerPhoto) * kPanStep;
    return benchphotographs::panWindow(photo, step, kWidth, kHeight);
}

// BT.601 studio range, chroma averaged over each 2 x 2 square.
mpeg4fixtures::PlanarPicture planarOf(const QImage& picture) {
    mpeg4fixtures::PlanarPicture planar{kWidth, kHeight, std::vector<uint8_t>(size_t(kWidth) * kHeight),
                                        std::vector<uint8_t>(size_t(kWidth) * kHeight / 4),
                                        std::vector<uint8_t>(size_t(kWidth) * kHeight / 4)};
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* row = picture.constScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const int r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
            planar.y[size_t(y) * kWidth + x] = uint8_t(16 + (66 * r + 129 * g + 25 * b + 128) / 256);
        }
    }
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                const uint8_t* p = picture.constScanLine(2 * y + dy) + 6 * x;
                r += p[0] + p[3];
                g += p[1] + p[4];
                b += p[2] + p[5];
            }
            r /= 4, g /= 4, b /= 4;
            planar.u[size_t(y) * kWidth / 2 + x] = uint8_t(128 + (-38 * r - 74 * g + 112 * b + 128) / 256);
            planar.v[size_t(y) * kWidth / 2 + x] = uint8_t(128 + (112 * r - 94 * g - 18 * b + 128) / 256);
        }
    }
    return planar;
}

mediawriter::Recording jpegRecording(const std::vector<QImage>& photos, uint8_t hour, uint32_t seconds, uint32_t fps) {
    mediawriter::Recording r;
    r.start = {2011, 9, 5, 0, hour, 0, 0};
    r.width = kWidth;
    r.height = kHeight;
    r.fps = fps;
    // A 720 x 576 picture is drawn whole only from a recorder of the layout
    // format; format 0 would leave the ticks with nothing to draw.
    r.recordFormat = 4;
    r.pictures = seconds * fps;
    r.audio = true;
    r.pixels = [&photos](uint32_t frame) { return benchphotographs::packedRgb(cameraPicture(photos, frame)); };
    return r;
}

// Groups of one second; the distinct ones are encoded once and repeat.
mediawriter::Recording mpeg4Recording(const std::vector<mpeg4fixtures::EncodedGroup>& groups, uint8_t hour,
                                      uint32_t seconds) {
    mediawriter::Recording r;
    r.start = {2011, 9, 5, 0, hour, 0, 0};
    r.recordFormat = uint8_t(records::kMpeg4RecordFormat);
    r.width = kWidth;
    r.height = kHeight;
    r.fps = kGroupFrames;
    for (uint32_t g = 0; g < seconds; ++g) {
        mpeg4fixtures::Mpeg4BlockFields fields;
        fields.time = mediawriter::addSeconds(r.start, g);
        fields.framesPerSecond = kGroupFrames;
        r.mpeg4Groups.push_back(mpeg4fixtures::packMpeg4Block(groups[g % groups.size()], fields));
    }
    r.pictures = uint32_t(r.mpeg4Groups.size());
    return r;
}

enum Row { kJpeg, kMpeg4, kLongJpeg, kLongMpeg4, kRows };
constexpr const char* kRowNames[kRows] = {"JPEG", "MPEG-4", "JPEG", "MPEG-4"};

struct Fixture {
    shell_test::FormOnMedia media;
    shell::StartForms forms;
    uint32_t firstSectors[kRows] = {};
    bool ready = false;
};

void setUp(Fixture& f) {
    const std::vector<QImage> photos = benchphotographs::everyCovering(kPhotoWidth, kPhotoHeight);
    if (photos.empty()) {
        std::fprintf(stderr, "no photographs in %s: scripts/bench installs mate-backgrounds\n",
                     benchphotographs::folder().c_str());
        return;
    }
    std::vector<mpeg4fixtures::EncodedGroup> groups;
    for (int g = 0; g < kDistinctGroups; ++g) {
        groups.push_back(mpeg4fixtures::encodeMovingPictures(
            {.frameCount = kGroupFrames,
             .firstPicture = g * kGroupFrames,
             .quantizer = 6,
             .scene = [&photos](int index) { return planarOf(cameraPicture(photos, uint32_t(index))); }}));
    }
    const QString image = f.media.path(QStringLiteral("photographs.img"));
    {
        mediawriter::DefaultDiskWriter disk(image.toStdString(), {.sizeBytes = 8ull << 30});
        const mediawriter::Recording rows[kRows] = {
            jpegRecording(photos, 10, kShortSeconds, kJpegFps), mpeg4Recording(groups, 11, kShortSeconds),
            jpegRecording(photos, 12, kLongSeconds, kLongJpegFps), mpeg4Recording(groups, 13, kLongSeconds)};
        for (int row = 0; row < kRows; ++row) f.firstSectors[row] = disk.area1().addRecording(rows[row]).firstSector();
        disk.finish();
    }
    f.forms = f.media.start(image);
    f.ready = true;
}

// The list row of the recording, as the operator clicks it.
bool selectRecording(Fixture& f, Row row) {
    return benchforms::clickRecording(*f.forms.marlet, f.firstSectors[row]) != -1;
}

// Play from the start (forward) or from near the end (backward), then the
// speed buttons up to the speed.
void startPlaying(Fixture& f, Row row, int32_t speed, int32_t direction) {
    TMarlet& m = *f.forms.marlet;
    selectRecording(f, row);
    if (direction < 0) m.tbPicSel->setValue(m.tbPicSel->maximum() - 1);
    m.btnPlayMouseUp(m.btnPlay);
    if (direction < 0) {
        m.btnSlowMouseDown(m.btnSlow);
        m.btnSlowMouseUp(m.btnSlow);
    }
    while (m.Playback.PlaySpeed < speed) {
        if (direction < 0) {
            m.btnSlowMouseDown(m.btnSlow);
            m.btnSlowMouseUp(m.btnSlow);
        } else {
            m.btnFastMouseDown(m.btnFast);
            m.btnFastMouseUp(m.btnFast);
        }
    }
    QCoreApplication::sendPostedEvents();
}

bool stillPlaying(const TMarlet& m, int32_t speed, int32_t direction) {
    return m.tmrPlay->isActive() && m.Playback.PlaySpeed == speed && m.Playback.PlayDirection == direction;
}

// The timer never fires here: the loop ticks by hand, one interval apart,
// and times the tick with the paint it queued.
void tickWithPaint(benchmark::State& state, Fixture* f) {
    const Row row = state.range(0) == 0 ? kJpeg : kMpeg4;
    const int32_t speed = int32_t(state.range(1));
    const int32_t direction = int32_t(state.range(2));
    TMarlet& m = *f->forms.marlet;
    startPlaying(*f, row, speed, direction);
    const int interval = m.tmrPlay->interval();
    Clock::time_point mark = Clock::now();
    for (auto _ : state) {
        mark += std::chrono::milliseconds(interval);
        std::this_thread::sleep_until(mark);
        const Clock::time_point started = Clock::now();
        m.tmrPlayTimer(m.tmrPlay);
        QCoreApplication::sendPostedEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        if (!stillPlaying(m, speed, direction)) {
            startPlaying(*f, row, speed, direction);
            mark = Clock::now();
        }
    }
    m.btnStopMouseUp(m.btnStop);
    state.counters["interval_ms"] = interval;
    state.SetLabel(kRowNames[row]);
}

struct CpuShare {
    double share = 0;       // of one core
    double intervalMs = 0;  // between the timer's ticks, as it ran
    double seconds = 0;     // at 32x: the end of the recording may come first
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

CpuShare playOnTheTimer(Fixture& f, Row row) {
    TMarlet& m = *f.forms.marlet;
    startPlaying(f, row, 32, 1);
    int ticks = 0;
    const QMetaObject::Connection counting = QObject::connect(m.tmrPlay, &QTimer::timeout, [&ticks] { ++ticks; });
    QEventLoop loop;
    QTimer::singleShot(sharePlaySeconds * 1000, &loop, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!stillPlaying(m, 32, 1)) loop.quit();
    });
    watch.start(10);
    const double cpuBefore = cpuSeconds();
    const Clock::time_point wallBefore = Clock::now();
    loop.exec();
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    CpuShare result{.share = (cpuSeconds() - cpuBefore) / wall,
                    .intervalMs = ticks > 0 ? wall * 1000 / ticks : 0,
                    .seconds = wall};
    QObject::disconnect(counting);
    m.btnStopMouseUp(m.btnStop);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUILLON_AUDIO")) qputenv("QUILLON_AUDIO", "null");
    shell::QuillonApplication application(argc, argv);
    Fixture fixture;
    setUp(fixture);
    if (!fixture.ready) return 1;
    const bool shortRun = benchfigures::isShortRun(argc, argv);
    if (shortRun) sharePlaySeconds /= 5;
    benchmark::RegisterBenchmark("play_tick", tickWithPaint, &fixture)
        ->ArgNames({"mpeg4", "speed", "direction"})
        ->ArgsProduct({{0, 1}, {1, 2, 4, 8, 16, 32}, {1, -1}})
        ->UseManualTime()
        ->Iterations(shortRun ? 12 : 120)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    struct HeadroomReporter : benchmark::ConsoleReporter {
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& run : runs) {
                const double tickMs = run.GetAdjustedRealTime();
                const auto interval = run.counters.find("interval_ms");
                if (interval != run.counters.end() && tickMs > 0) {
                    const_cast<Run&>(run).counters["headroom"] = double(interval->second) / tickMs;
                }
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nheadroom = the timer's interval at that speed / one tick with its paint (goal at least 2)\n\n");
    std::printf("%-8s %22s %20s %14s\n", "32x", "CPU share of a core", "timer ran every ms", "seconds at 32x");
    for (Row row : {kLongJpeg, kLongMpeg4}) {
        const CpuShare cpu = playOnTheTimer(fixture, row);
        std::printf("%-8s %22.2f %20.1f %14.1f\n", kRowNames[row], cpu.share, cpu.intervalMs, cpu.seconds);
    }
    std::printf("(goal: a CPU share below 0.5)\n");
    fixture.forms = {};
    return 0;
}
