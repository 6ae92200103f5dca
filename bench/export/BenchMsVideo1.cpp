// Our Microsoft Video 1 encoder against libavcodec's msvideo1 encoder on the
// same 720 x 576 clips: photographs that a camera pans across, a few pixels a
// frame, with a key frame every 20 frames for both encoders. Each encoder is
// judged by its rate and its distortion together: bytes per frame, and the
// PSNR of libavcodec's decoding against the source. libavcodec has no quality
// setting, so it gives one point per clip; ours gives one per position of the
// export dialog's quality control, and the points are compared at equal bytes
// (ours interpolated between the two positions around libavcodec's bytes).
// Speed in frames per second. libavcodec gets its 15-bit input ready made, so
// the time it would spend on that conversion counts for it; ours converts as
// it encodes.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "BenchPhotographs.h"
#include "export/avi/MsVideo1Encoder.h"
#include "export/avi/Rgb555.h"
#include "export/avi/TAviFileHandle.h"
#include "tests/pictor/PictureMaker.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr int kFrames = 40;
constexpr int kPanPixels = 4;
constexpr int kKeyFrameEvery = 20;
using exporting::aviQualityFromPosition;
// The export dialog's quality positions 1 to 10 as the AVI sink passes
// them on, and its default position.
constexpr int kQualities[] = {aviQualityFromPosition(1), aviQualityFromPosition(2), aviQualityFromPosition(3),
                              aviQualityFromPosition(4), aviQualityFromPosition(5), aviQualityFromPosition(6),
                              aviQualityFromPosition(7), aviQualityFromPosition(8), aviQualityFromPosition(9),
                              aviQualityFromPosition(10)};
constexpr int kDefaultQuality = aviQualityFromPosition(3);
// Photographs of different kinds: a flower before a blurred garden, and
// grass in sharp detail under a smooth sky.
constexpr const char* kPhotographs[] = {"Garden.jpg", "Dune.jpg"};

struct Clip {
    std::string name;
    std::vector<std::vector<uint8_t>> bgrx;     // our input: 32-bit, rows from the top
    std::vector<std::vector<uint16_t>> rgb555;  // libavcodec's input
};

// The scene the camera pans across, 8-bit RGB: a photograph, or a made-up
// scene where it is not installed.
std::vector<uint8_t> sceneFor(const char* photograph, uint32_t seed, int sceneWidth, std::string& name) {
    const QImage image = benchphotographs::covering(photograph, sceneWidth, kHeight);
    if (image.isNull()) {
        name = "made-up scene " + std::to_string(seed) + " (" + photograph + " is not installed)";
        return pictor_test::makeScene(sceneWidth, kHeight, 3, seed).samples;
    }
    name = photograph;
    return benchphotographs::packedRgb(image);
}

Clip panningClip(const char* photograph, uint32_t seed) {
    const int sceneWidth = kWidth + kPanPixels * (kFrames - 1);
    Clip clip;
    const std::vector<uint8_t> scene = sceneFor(photograph, seed, sceneWidth, clip.name);
    for (int i = 0; i < kFrames; ++i) {
        std::vector<uint8_t> bgrx(size_t(kWidth) * kHeight * 4);
        std::vector<uint16_t> packed(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* rgb = &scene[(size_t(y) * sceneWidth + size_t(x + i * kPanPixels)) * 3];
                uint8_t* out = &bgrx[(size_t(y) * kWidth + size_t(x)) * 4];
                out[0] = rgb[2], out[1] = rgb[1], out[2] = rgb[0], out[3] = 0;
                packed[size_t(y) * kWidth + size_t(x)] = exporting::nearest555(rgb[0], rgb[1], rgb[2]);
            }
        clip.bgrx.push_back(std::move(bgrx));
        clip.rgb555.push_back(std::move(packed));
    }
    return clip;
}

const std::vector<Clip>& clips() {
    static const std::vector<Clip> built = [] {
        std::vector<Clip> made;
        uint32_t seed = 2024;
        for (const char* photograph : kPhotographs) made.push_back(panningClip(photograph, seed++));
        return made;
    }();
    return built;
}

exporting::PixelView viewOf(const std::vector<uint8_t>& bgrx) {
    return {bgrx.data(), kWidth, kHeight, size_t(kWidth) * 4, 4, false};
}

using Packets = std::vector<std::vector<uint8_t>>;

Packets encodeOurs(const Clip& clip, int quality) {
    exporting::MsVideo1Encoder encoder(kWidth, kHeight, quality, kKeyFrameEvery);
    Packets packets;
    std::vector<uint8_t> bytes;
    bool key = false;
    for (const auto& picture : clip.bgrx) {
        encoder.encode(viewOf(picture), bytes, key);
        packets.push_back(bytes);
    }
    return packets;
}

struct AvEncoder {
    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    AvEncoder() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1);
        context = avcodec_alloc_context3(codec);
        context->width = kWidth;
        context->height = kHeight;
        context->pix_fmt = AV_PIX_FMT_RGB555;
        context->time_base = AVRational{1, 25};
        // This encoder starts a key frame once keyint_min frames have passed
        // since the last; gop_size alone leaves them 26 apart.
        context->gop_size = kKeyFrameEvery;
        context->keyint_min = kKeyFrameEvery - 1;
        if (avcodec_open2(context, codec, nullptr) < 0) throw std::runtime_error("libavcodec's msvideo1 encoder");
        frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_RGB555;
        frame->width = kWidth;
        frame->height = kHeight;
        av_frame_get_buffer(frame, 0);
        packet = av_packet_alloc();
    }
    ~AvEncoder() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }

    // Encodes every picture of the clip; appends the packets when asked to
    // keep them, and the numbers of the key frames among them.
    void encodeAll(const Clip& clip, Packets* kept, std::vector<int>* keyFrames = nullptr) {
        int64_t pts = 0;
        for (const auto& picture : clip.rgb555) {
            av_frame_make_writable(frame);
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(frame->data[0] + size_t(y) * size_t(frame->linesize[0]), &picture[size_t(y) * kWidth],
                            size_t(kWidth) * 2);
            frame->pts = pts++;
            avcodec_send_frame(context, frame);
            while (avcodec_receive_packet(context, packet) == 0) {
                if (keyFrames && (packet->flags & AV_PKT_FLAG_KEY)) keyFrames->push_back(int(kept ? kept->size() : 0));
                if (kept) kept->emplace_back(packet->data, packet->data + packet->size);
                av_packet_unref(packet);
            }
        }
    }
};

// libavcodec's decoding of the packets, widened to 8-bit B, G, R.
std::vector<std::vector<uint8_t>> decode(const Packets& packets) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MSVIDEO1);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->bits_per_coded_sample = 16;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<std::vector<uint8_t>> pictures;
    for (const auto& bytes : packets) {
        std::vector<uint8_t> copy(bytes);
        copy.resize(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = copy.data();
        packet->size = int(bytes.size());
        if (avcodec_send_packet(context, packet) < 0) continue;
        while (avcodec_receive_frame(context, frame) == 0) {
            std::vector<uint8_t> bgr(size_t(kWidth) * kHeight * 3);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    uint16_t c;
                    std::memcpy(&c, frame->data[0] + size_t(y) * size_t(frame->linesize[0]) + size_t(x) * 2, 2);
                    uint8_t* out = &bgr[(size_t(y) * kWidth + size_t(x)) * 3];
                    out[0] = uint8_t(exporting::blue8(c)), out[1] = uint8_t(exporting::green8(c));
                    out[2] = uint8_t(exporting::red8(c));
                }
            pictures.push_back(std::move(bgr));
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return pictures;
}

// Rate and distortion of one encoding of a clip.
struct Point {
    double bytesPerFrame = 0;
    double psnr = 0;  // mean of the frames' PSNR; 0 when a frame did not decode
};

Point judge(const Clip& clip, const Packets& packets) {
    Point point;
    for (const auto& p : packets) point.bytesPerFrame += double(p.size());
    point.bytesPerFrame /= double(kFrames);
    const auto decoded = decode(packets);
    if (decoded.size() != size_t(kFrames)) return point;
    double sum = 0;
    for (int i = 0; i < kFrames; ++i) {
        double squared = 0;
        const std::vector<uint8_t>& source = clip.bgrx[size_t(i)];
        for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p)
            for (int k = 0; k < 3; ++k) {
                const double d = double(decoded[size_t(i)][p * 3 + size_t(k)]) - double(source[p * 4 + size_t(k)]);
                squared += d * d;
            }
        sum += squared == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 * double(kWidth) * kHeight * 3 / squared);
    }
    point.psnr = sum / kFrames;
    return point;
}

// Our PSNR at the given bytes per frame, on the straight line between the two
// positions around it; nothing when no two positions lie around it.
std::optional<double> psnrAtBytes(std::vector<Point> ours, double bytesPerFrame) {
    std::sort(ours.begin(), ours.end(), [](const Point& a, const Point& b) { return a.bytesPerFrame < b.bytesPerFrame; });
    for (size_t i = 1; i < ours.size(); ++i) {
        const Point& lo = ours[i - 1];
        const Point& hi = ours[i];
        if (lo.bytesPerFrame <= bytesPerFrame && bytesPerFrame <= hi.bytesPerFrame) {
            if (hi.bytesPerFrame == lo.bytesPerFrame) return std::max(lo.psnr, hi.psnr);
            const double t = (bytesPerFrame - lo.bytesPerFrame) / (hi.bytesPerFrame - lo.bytesPerFrame);
            return lo.psnr + t * (hi.psnr - lo.psnr);
        }
    }
    return std::nullopt;
}

void countFrames(benchmark::State& state) {
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * kFrames * double(clips().size()), benchmark::Counter::kIsRate);
}

void ourMsVideo1(benchmark::State& state, int quality) {
    clips();
    for (auto _ : state)
        for (const Clip& clip : clips()) benchmark::DoNotOptimize(encodeOurs(clip, quality));
    countFrames(state);
}

void BM_LibavcodecMsVideo1(benchmark::State& state) {
    clips();
    for (auto _ : state)
        for (const Clip& clip : clips()) AvEncoder().encodeAll(clip, nullptr);
    countFrames(state);
}

BENCHMARK(BM_LibavcodecMsVideo1)->Unit(benchmark::kMillisecond);

// Ours is timed at the ends of the dialog's scale and at its default position.
constexpr int kTimedQualities[] = {kQualities[0], kDefaultQuality, kQualities[9]};

std::string ourName(int quality) { return "BM_OurMsVideo1/" + std::to_string(quality); }

void printClip(const Clip& clip) {
    Packets avPackets;
    std::vector<int> avKeyFrames;
    AvEncoder().encodeAll(clip, &avPackets, &avKeyFrames);
    const Point av = judge(clip, avPackets);
    std::vector<Point> ours;
    Point atDefault;
    std::printf("\n%s, %d frames panning %d pixels a frame:\n", clip.name.c_str(), kFrames, kPanPixels);
    std::printf("  %-18s %12s %10s %14s\n", "encoder", "bytes/frame", "PSNR dB", "x libavcodec's");
    std::printf("  %-18s %12.0f %10.2f %14s\n", "libavcodec", av.bytesPerFrame, av.psnr, "");
    for (int quality : kQualities) {
        const Point point = judge(clip, encodeOurs(clip, quality));
        ours.push_back(point);
        if (quality == kDefaultQuality) atDefault = point;
        const std::string name = "ours " + std::to_string(quality) + (quality == kDefaultQuality ? " (default)" : "");
        std::printf("  %-18s %12.0f %10.2f %14.2f\n", name.c_str(), point.bytesPerFrame, point.psnr,
                    point.bytesPerFrame / av.bytesPerFrame);
    }
    std::vector<int> everyKeyFrame;
    for (int i = 0; i < kFrames; i += kKeyFrameEvery) everyKeyFrame.push_back(i);
    if (avKeyFrames != everyKeyFrame)
        std::printf("  libavcodec's key frames are not every %d frames: the comparison is unfair\n", kKeyFrameEvery);
    const std::optional<double> atEqualBytes = psnrAtBytes(ours, av.bytesPerFrame);
    if (atEqualBytes)
        std::printf("  at libavcodec's bytes ours is %+.2f dB (goal at least +0.5)\n", *atEqualBytes - av.psnr);
    else
        std::printf("  libavcodec's bytes lie outside our positions' range (goal missed)\n");
    std::printf("  default position: %.2f x the bytes (goal at most 1.3) for %+.2f dB (goal at least 0)\n",
                atDefault.bytesPerFrame / av.bytesPerFrame, atDefault.psnr - av.psnr);
}

void printComparison(const benchfigures::FigureReporter& figures) {
    std::printf("\n720x576 Microsoft Video 1, key frame every %d, rate and distortion:\n", kKeyFrameEvery);
    for (const Clip& clip : clips()) printClip(clip);
    const double avcodec = figures["BM_LibavcodecMsVideo1"];
    std::printf("\nSpeed over both clips (goal: ours at or above libavcodec's at every position):\n");
    std::printf("  %-18s %10.1f frames/s\n", "libavcodec", avcodec);
    for (int quality : kTimedQualities) {
        const double ours = figures[ourName(quality)];
        const std::string name = "ours " + std::to_string(quality);
        std::printf("  %-18s %10.1f frames/s  %.2f x libavcodec's\n", name.c_str(), ours,
                    avcodec > 0 ? ours / avcodec : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchfigures::initialize(argc, argv, 5)) return 1;
    for (int quality : kTimedQualities)
        benchmark::RegisterBenchmark(ourName(quality).c_str(), ourMsVideo1, quality)->Unit(benchmark::kMillisecond);
    benchfigures::FigureReporter reporter("median", benchfigures::framesPerSecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printComparison(reporter);
    return 0;
}
