// Our Microsoft Video 1 encoder against libavcodec's msvideo1 encoder on the
// same 720 x 576 pictures: a photograph-like scene that pans a few pixels a
// frame, as a camera view drifts. Speed in frames per second, with key frames
// every 20 frames for both; fidelity as the PSNR of libavcodec's decoding of
// each encoder's frames against the source, ours at quality 10000.
// libavcodec gets its 15-bit input ready made, so the time it would spend on
// that conversion counts for it; ours converts as it encodes.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "export/MsVideo1Encoder.h"
#include "export/Rgb555.h"
#include "tests/pictor/PictureMaker.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr int kFrames = 20;
constexpr int kPanPixels = 4;
constexpr int kKeyFrameEvery = 20;
constexpr int kBestQuality = 10000;

struct Fixture {
    std::vector<std::vector<uint8_t>> bgrx;     // our input: 32-bit, rows from the top
    std::vector<std::vector<uint16_t>> rgb555;  // libavcodec's input
};

const Fixture& fixture() {
    static const Fixture built = [] {
        const int sceneWidth = kWidth + kPanPixels * kFrames;
        const pictor_test::Scene scene = pictor_test::makeScene(sceneWidth, kHeight, 3, 2024);
        Fixture f;
        for (int i = 0; i < kFrames; ++i) {
            std::vector<uint8_t> bgrx(size_t(kWidth) * kHeight * 4);
            std::vector<uint16_t> packed(size_t(kWidth) * kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const uint8_t* rgb = &scene.samples[(size_t(y) * sceneWidth + size_t(x + i * kPanPixels)) * 3];
                    uint8_t* out = &bgrx[(size_t(y) * kWidth + size_t(x)) * 4];
                    out[0] = rgb[2], out[1] = rgb[1], out[2] = rgb[0], out[3] = 0;
                    packed[size_t(y) * kWidth + size_t(x)] = exporting::nearest555(rgb[0], rgb[1], rgb[2]);
                }
            f.bgrx.push_back(std::move(bgrx));
            f.rgb555.push_back(std::move(packed));
        }
        return f;
    }();
    return built;
}

exporting::PixelView viewOf(const std::vector<uint8_t>& bgrx) {
    return {bgrx.data(), kWidth, kHeight, size_t(kWidth) * 4, 4, false};
}

std::vector<std::vector<uint8_t>> encodeOurs(exporting::MsVideo1Encoder& encoder) {
    std::vector<std::vector<uint8_t>> packets;
    std::vector<uint8_t> bytes;
    bool key = false;
    for (const auto& picture : fixture().bgrx) {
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
        context->gop_size = kKeyFrameEvery;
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

    // Encodes every picture; appends the packets when asked to keep them.
    void encodeAll(std::vector<std::vector<uint8_t>>* kept) {
        int64_t pts = 0;
        for (const auto& picture : fixture().rgb555) {
            av_frame_make_writable(frame);
            for (int y = 0; y < kHeight; ++y)
                std::memcpy(frame->data[0] + size_t(y) * size_t(frame->linesize[0]), &picture[size_t(y) * kWidth],
                            size_t(kWidth) * 2);
            frame->pts = pts++;
            avcodec_send_frame(context, frame);
            while (avcodec_receive_packet(context, packet) == 0) {
                if (kept) kept->emplace_back(packet->data, packet->data + packet->size);
                av_packet_unref(packet);
            }
        }
    }
};

// libavcodec's decoding of the packets, widened to 8-bit B, G, R.
std::vector<std::vector<uint8_t>> decode(const std::vector<std::vector<uint8_t>>& packets) {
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

double meanPsnr(const std::vector<std::vector<uint8_t>>& decoded) {
    if (decoded.size() != size_t(kFrames)) return 0;
    double sum = 0;
    for (int i = 0; i < kFrames; ++i) {
        double squared = 0;
        const std::vector<uint8_t>& source = fixture().bgrx[size_t(i)];
        for (size_t p = 0; p < size_t(kWidth) * kHeight; ++p)
            for (int k = 0; k < 3; ++k) {
                const double d = double(decoded[size_t(i)][p * 3 + size_t(k)]) - double(source[p * 4 + size_t(k)]);
                squared += d * d;
            }
        sum += 10.0 * std::log10(255.0 * 255.0 * double(kWidth) * kHeight * 3 / squared);
    }
    return sum / kFrames;
}

size_t totalBytes(const std::vector<std::vector<uint8_t>>& packets) {
    size_t n = 0;
    for (const auto& p : packets) n += p.size();
    return n;
}

void countFrames(benchmark::State& state) {
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void BM_OurMsVideo1(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        exporting::MsVideo1Encoder encoder(kWidth, kHeight, kBestQuality, kKeyFrameEvery);
        benchmark::DoNotOptimize(encodeOurs(encoder));
    }
    countFrames(state);
}

void BM_LibavcodecMsVideo1(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        AvEncoder encoder;
        encoder.encodeAll(nullptr);
    }
    countFrames(state);
}

BENCHMARK(BM_OurMsVideo1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibavcodecMsVideo1)->Unit(benchmark::kMillisecond);

void printComparison(const benchfigures::FigureReporter& figures) {
    const double ours = figures["BM_OurMsVideo1"];
    const double avcodec = figures["BM_LibavcodecMsVideo1"];

    exporting::MsVideo1Encoder encoder(kWidth, kHeight, kBestQuality, kKeyFrameEvery);
    const auto ourPackets = encodeOurs(encoder);
    std::vector<std::vector<uint8_t>> avPackets;
    AvEncoder().encodeAll(&avPackets);
    const double ourPsnr = meanPsnr(decode(ourPackets));
    const double avPsnr = meanPsnr(decode(avPackets));

    std::printf("\n720x576 Microsoft Video 1, %d panning photograph frames, key frame every %d:\n", kFrames,
                kKeyFrameEvery);
    std::printf("  ours (quality 10000)     %10.1f frames/s  %8.2f dB  %9zu bytes\n", ours, ourPsnr,
                totalBytes(ourPackets));
    std::printf("  libavcodec msvideo1      %10.1f frames/s  %8.2f dB  %9zu bytes\n", avcodec, avPsnr,
                totalBytes(avPackets));
    if (ours > 0 && avcodec > 0) std::printf("  time ours / libavcodec   %10.3f (goal at most 1.0)\n", avcodec / ours);
    std::printf("  PSNR ours - libavcodec   %10.2f dB (goal at least 0)\n", ourPsnr - avPsnr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args = benchfigures::withDefaultFlags(argc, argv, 5);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchfigures::FigureReporter reporter("median", benchfigures::framesPerSecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printComparison(reporter);
    return 0;
}
