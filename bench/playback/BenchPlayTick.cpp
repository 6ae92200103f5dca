// The play tick at 1x and 32x, forward and backward, on 720 x 576 JPEG and
// MPEG-4 recordings of disk images: the time one tick takes, with the
// picture fetch that each move of the position runs, against the interval
// the timer has at that speed. Headroom = interval / tick time; at 2 or more
// playback keeps up on a two-core machine.
//
// PositionFetch does for each position what the live picture fetch does on
// the way to the screen: the block header, the picture record and its
// decode (PICTOR for JPEG; Tessel from the last decoded frame up to the
// wanted one for MPEG-4). It reads through NoxTool, as the fetch does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "decoders/pictor/pictor.h"
#include "decoders/tessel/Tessel.h"
#include "shell/playback/Transport.h"
#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "storage/records/Le.h"
#include "tests/playback/FakeTransport.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mpeg4fixtures/Mpeg4BlockPacker.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

constexpr int kJpegDrive = 0;
constexpr int kMpeg4Drive = 1;
constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr uint32_t kPositionsPerBlock = 300;
constexpr uint32_t kBlockSectors = 4096;
constexpr int kMpeg4Blocks = 4;
constexpr int kFramesPerGroup = 30;
constexpr int kJpegPictures = 150;

struct Media {
    std::filesystem::path folder;
    uint32_t jpegFirstSector = 0;
    int32_t jpegMaximum = 0;
    uint32_t jpegDurationMs = 0;
};

// The two images, written once: a default-format disk with one 720 x 576
// JPEG recording, and a plain image whose blocks each hold one MPEG-4 group.
const Media& media() {
    static const Media built = [] {
        Media m;
        m.folder = std::filesystem::temp_directory_path() / ("quillon-bench-play-" + std::to_string(getpid()));
        std::filesystem::create_directories(m.folder);
        const std::string jpeg = (m.folder / "jpeg.img").string();
        const std::string mpeg4 = (m.folder / "mpeg4.img").string();
        {
            mediawriter::DefaultDiskWriter disk(jpeg);
            mediawriter::Recording r;
            r.width = kWidth;
            r.height = kHeight;
            r.pictures = kJpegPictures;
            r.audio = true;
            const mediawriter::WrittenRecording written = disk.area1().addRecording(r);
            disk.finish();
            m.jpegFirstSector = written.firstSector();
            m.jpegMaximum = int32_t(written.blocks.size() * kPositionsPerBlock) - 2;
            m.jpegDurationMs = kJpegPictures * 1000 / r.fps;
        }
        std::ofstream out(mpeg4, std::ios::binary);
        for (int block = 0; block < kMpeg4Blocks; ++block) {
            mpeg4fixtures::MovingPictures request;
            request.frameCount = kFramesPerGroup;
            request.firstPicture = block * kFramesPerGroup;
            mpeg4fixtures::Mpeg4BlockFields fields;
            fields.framesPerSecond = kFramesPerGroup;
            const std::vector<uint8_t> record =
                mpeg4fixtures::packMpeg4Block(mpeg4fixtures::encodeMovingPictures(request), fields);
            out.seekp(std::streamoff(block) * kBlockSectors * TNoxTool::kSectorBytes);
            out.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
        }
        out.seekp(std::streamoff(kMpeg4Blocks) * kBlockSectors * TNoxTool::kSectorBytes);
        out.put(0);
        out.close();
        setenv("QUILLON_DRIVES", (jpeg + ":" + mpeg4).c_str(), 1);
        return m;
    }();
    return built;
}

// The fetch's work for a position of a JPEG recording.
class JpegFetch : public playbacktest::FakeBar {
public:
    void setPosition(int32_t p) override {
        const int32_t before = value;
        FakeBar::setPosition(p);
        if (value != before) fetch();
    }

private:
    void fetch() {
        const uint32_t block = uint32_t(value) / kPositionsPerBlock;
        const uint32_t base = media().jpegFirstSector + block * kBlockSectors;
        if (!NoxTool.ReadBlockHeader(header_, kJpegDrive, base)) return;
        const uint32_t items = records::le32(header_.data() + 20);
        if (items == 0 || items > kPositionsPerBlock) return;
        uint32_t item = (uint32_t(value) % kPositionsPerBlock) * items / kPositionsPerBlock;
        if (header_[24] == 1 && item == 0) item = 1;
        const uint32_t offset = records::le16(header_.data() + 34 + 6 * item);
        if (NoxTool.ReadPicture(kJpegDrive, base + offset, stream_) < 0) return;
        PictorBitmap* bitmap = LoadJPG(nullptr, stream_.data(), int(stream_.size()));
        benchmark::DoNotOptimize(bitmap);
        if (bitmap) PictorReleaseBitmap(bitmap);
    }

    std::vector<uint8_t> header_ = std::vector<uint8_t>(2060);
    MemoryStream stream_;
};

// The fetch's work for a position of an MPEG-4 recording: a new block is
// read and decoded from its start, within a block the frames up to the
// wanted one.
class Mpeg4Fetch : public playbacktest::FakeBar {
public:
    int32_t wantedFrame = 1;
    // Entering a block restarts its decoding at frame 1, which the tick then reads.
    int32_t* shownWantedFrame = nullptr;

    void setPosition(int32_t p) override {
        const int32_t before = value;
        FakeBar::setPosition(p);
        if (value != before) fetch();
    }

private:
    void fetch() {
        const int block = value / int32_t(kPositionsPerBlock);
        if (block != block_) {
            if (NoxTool.ReadRecord(kMpeg4Drive, uint32_t(block) * kBlockSectors, stream_) < 0) return;
            record_.assign(stream_.data(), stream_.data() + stream_.size());
            block_ = block;
            last_ = -1;
            wantedFrame = 1;
            if (shownWantedFrame) *shownWantedFrame = 1;
        }
        const int target = std::clamp(wantedFrame, 1, kFramesPerGroup);
        if (target <= last_) {
            last_ = target;
            return;
        }
        for (int entry = last_ + 1; entry <= target; ++entry) {
            const uint32_t from = records::le32(record_.data() + 32 + 4 * entry);
            const uint32_t to = records::le32(record_.data() + 32 + 4 * (entry + 1));
            if (to <= from || to > record_.size()) break;
            DecodeMpeg4Ex(decoder_, record_.data() + from, bitmap_.data(), to - from, false, kHeight, kWidth);
        }
        last_ = target;
    }

    int decoder_ = GetXvidDecoder();
    int block_ = -1;
    int last_ = -1;
    MemoryStream stream_;
    std::vector<uint8_t> record_;
    std::vector<uint8_t> bitmap_ = std::vector<uint8_t>(TESSEL_BITMAP_HEADER_BYTES + size_t(kWidth) * kHeight * 3);
};

struct PlayCase {
    bool mpeg4 = false;
    int32_t speed = 1;
    int32_t direction = 1;
};

// A transport that plays the recording over and over at the case's speed:
// when a row ends (the next row starts at 1x) or backward play stops at the
// start, playback begins again, outside the timing.
template <class Fetch>
void playTicks(benchmark::State& state, const PlayCase& c) {
    const Media& m = media();
    MarletPlayback playback;
    playbacktest::FakeView view;
    Fetch bar;
    playbacktest::FakeSite site;
    site.bar = &bar;
    site.recording.rowCount = 1 << 30;
    site.recording.rate.VideoStandard = 2;
    site.recording.rate.PictureRateIndex = 1;  // 25 pictures a second
    if (c.mpeg4) {
        site.recording.rate.RecordFormat = 8;
        site.recording.mpeg4FramesPerSecond = kFramesPerGroup;
        site.recording.mpeg4FrameCount = kFramesPerGroup;
        site.recording.itemCount = 1;
        bar.high = kMpeg4Blocks * int32_t(kPositionsPerBlock) - 1;
        if constexpr (std::is_same_v<Fetch, Mpeg4Fetch>) bar.shownWantedFrame = &site.recording.Mpeg4WantedFrame;
    } else {
        site.recording.EntryDuration = m.jpegDurationMs;
        bar.high = m.jpegMaximum;
    }
    uint32_t now = 1000;
    shell::Transport transport(playback, view, bar, site, [&now] { return now; });
    QObject::connect(&transport, &shell::Transport::mpeg4FrameWanted, [&](int32_t frame) {
        site.recording.Mpeg4WantedFrame = frame;
        if constexpr (std::is_same_v<Fetch, Mpeg4Fetch>) bar.wantedFrame = frame;
    });
    const auto begin = [&] {
        bar.setPosition(c.direction < 0 ? bar.high - 1 : 0);
        playback.PlaySpeed = c.speed;
        playback.PlayDirection = c.direction;
        transport.startPlayback();
    };
    begin();
    const int interval = view.interval;
    std::chrono::steady_clock::duration ticking{};
    for (auto _ : state) {
        now += uint32_t(view.interval);
        const auto started = std::chrono::steady_clock::now();
        transport.tick();
        ticking += std::chrono::steady_clock::now() - started;
        if (!view.timerOn || playback.PlaySpeed != c.speed || playback.PlayDirection != c.direction) {
            state.PauseTiming();
            begin();
            state.ResumeTiming();
        }
    }
    const double tickMs = std::chrono::duration<double, std::milli>(ticking).count() / double(state.iterations());
    state.counters["tick_ms"] = tickMs;
    state.counters["interval_ms"] = interval;
    state.counters["headroom"] = tickMs > 0 ? interval / tickMs : 0;
}

void BM_PlayTick(benchmark::State& state) {
    const PlayCase c{
        .mpeg4 = state.range(0) == 1, .speed = int32_t(state.range(1)), .direction = int32_t(state.range(2))};
    if (c.mpeg4) {
        playTicks<Mpeg4Fetch>(state, c);
    } else {
        playTicks<JpegFetch>(state, c);
    }
}

BENCHMARK(BM_PlayTick)
    ->ArgNames({"mpeg4", "speed", "direction"})
    ->ArgsProduct({{0, 1}, {1, 32}, {1, -1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "\nheadroom = the timer's interval at that speed / the time of one tick with its fetch "
        "(goal at least 2)\n");
    std::filesystem::remove_all(media().folder);
    return 0;
}
