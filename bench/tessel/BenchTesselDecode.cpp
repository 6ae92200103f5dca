// Frames per second of one 720 x 576 group decoded to bottom-up B, G, R
// pictures three ways: through Tessel's DecodeMpeg4Ex, through bare
// xvid_decore calls (what Tessel adds is the difference), and through
// libavcodec's mpeg4 decoder followed by xvidcore's colour conversion. Each
// pass decodes the sequence header and every frame of the group, as the
// viewer does when it enters a block.
#include <benchmark/benchmark.h>
#include <xvid.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "decoders/tessel/Tessel.h"
#include "tools/mpeg4fixtures/Mpeg4GroupEncoder.h"

namespace {

// kStride is 720 * 3 = 2160 bytes per row of B, G, R, so kPictureBytes is 2160 * 576 = 1,244,160.
constexpr int kWidth = 720;
constexpr int kHeight = 576;
constexpr int kStride = kWidth * 3;
constexpr size_t kPictureBytes = size_t(kStride) * kHeight;
// Every pass decodes all 30 frames; the frames/s counter multiplies iterations by this.
constexpr int kFramesPerGroup = 30;
constexpr size_t kPadding = 64;  // zero bytes behind each frame for the decoders' read-ahead

// A frame with zero bytes behind it, so the bare decoders may read ahead.
struct PaddedFrame {
    // Holds the encoded bytes followed by kPadding zeros.
    std::vector<uint8_t> bytes;
    // The encoded length without the padding; this is what every decoder is told.
    int length = 0;
};

struct Fixture {
    PaddedFrame header;
    std::vector<PaddedFrame> frames;
};

// For example, a 1000-byte frame becomes 1064 bytes with length 1000.
PaddedFrame padded(const std::vector<uint8_t>& bytes) {
    PaddedFrame frame;
    frame.bytes = bytes;
    frame.bytes.resize(bytes.size() + kPadding, 0);
    frame.length = int(bytes.size());
    return frame;
}

const Fixture& fixture() {
    // Encodes the 720 x 576 group once, on the first call; every benchmark then decodes the same
    // bytes.
    static const Fixture built = [] {
        mpeg4fixtures::MovingPictures request;
        request.width = kWidth;
        request.height = kHeight;
        request.frameCount = kFramesPerGroup;
        const mpeg4fixtures::EncodedGroup group = mpeg4fixtures::encodeMovingPictures(request);
        Fixture f;
        f.header = padded(group.sequenceHeader);
        for (const auto& frame : group.frames) f.frames.push_back(padded(frame));
        return f;
    }();
    return built;
}

// kIsRate divides iterations times 30 by the elapsed time, giving frames per second.
void countFrames(benchmark::State& state) {
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()) * kFramesPerGroup, benchmark::Counter::kIsRate);
}

void BM_TesselDecodeMpeg4Ex(benchmark::State& state) {
    const Fixture& f = fixture();
    // Room for Tessel's bitmap header followed by one whole picture.
    std::vector<uint8_t> bitmap(TESSEL_BITMAP_HEADER_BYTES + kPictureBytes);
    // One decoder serves every iteration and is deleted only after the loop.
    const int handle = GetXvidDecoder();
    for (auto _ : state) {
        // The sequence header's result is not checked; only each frame must return more than 0.
        DecodeMpeg4Ex(handle, f.header.bytes.data(), bitmap.data(), uint32_t(f.header.length), false, kHeight,
                      kWidth);
        for (const PaddedFrame& frame : f.frames) {
            if (DecodeMpeg4Ex(handle, frame.bytes.data(), bitmap.data(), uint32_t(frame.length), false, kHeight,
                              kWidth) <= 0)
                state.SkipWithError("Tessel failed to decode a frame");
        }
        benchmark::DoNotOptimize(bitmap.data());
    }
    DeleteXvidDecoder(handle);
    countFrames(state);
}

// Asks for low-delay decoding straight into B, G, R rows, vertically flipped to bottom-up, at a
// stride of 2160. The caller treats a result of 0 or less as failure.
int bareDecode(void* decoder, const PaddedFrame& frame, uint8_t* picture) {
    xvid_dec_frame_t request{};
    request.version = XVID_VERSION;
    request.general = XVID_LOWDELAY;
    request.bitstream = const_cast<uint8_t*>(frame.bytes.data());
    request.length = frame.length;
    request.output.csp = XVID_CSP_BGR | XVID_CSP_VFLIP;
    request.output.plane[0] = picture;
    request.output.stride[0] = kStride;
    xvid_dec_stats_t statistics{};
    statistics.version = XVID_VERSION;
    return xvid_decore(decoder, XVID_DEC_DECODE, &request, &statistics);
}

void BM_BareXvidDecore(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<uint8_t> picture(kPictureBytes);
    xvid_gbl_init_t init{};
    init.version = XVID_VERSION;
    // The global init call runs before the decoder is created.
    xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
    xvid_dec_create_t create{};
    create.version = XVID_VERSION;
    // On success xvid_decore writes the new decoder into create.handle, which the loop and the
    // destroy call use.
    if (xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr) < 0) {
        state.SkipWithError("xvid_decore could not create a decoder");
        return;
    }
    for (auto _ : state) {
        bareDecode(create.handle, f.header, picture.data());
        for (const PaddedFrame& frame : f.frames) {
            if (bareDecode(create.handle, frame, picture.data()) <= 0)
                state.SkipWithError("xvid_decore failed to decode a frame");
        }
        benchmark::DoNotOptimize(picture.data());
    }
    xvid_decore(create.handle, XVID_DEC_DESTROY, nullptr, nullptr);
    countFrames(state);
}

// libavcodec's pictures are planar 4:2:0; xvidcore's converter turns them
// into the same bottom-up B, G, R rows the other two produce.
void convertToBgr(const AVFrame* frame, uint8_t* picture) {
    // libavcodec's three planes are passed with their own line sizes, which may be wider than the
    // picture.
    xvid_gbl_convert_t convert{};
    convert.version = XVID_VERSION;
    convert.input.csp = XVID_CSP_PLANAR;
    for (int plane = 0; plane < 3; ++plane) {
        convert.input.plane[plane] = frame->data[plane];
        convert.input.stride[plane] = frame->linesize[plane];
    }
    convert.output.csp = XVID_CSP_BGR | XVID_CSP_VFLIP;
    convert.output.plane[0] = picture;
    convert.output.stride[0] = kStride;
    convert.width = kWidth;
    convert.height = kHeight;
    xvid_global(nullptr, XVID_GBL_CONVERT, &convert, nullptr);
}

class AvDecoder {
public:
    // The sequence header becomes the codec's extradata in a zeroed buffer padded by
    // AV_INPUT_BUFFER_PADDING_SIZE. The decoder runs on one thread in low-delay mode, matching the
    // xvid request.
    explicit AvDecoder(const PaddedFrame& header) {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG4);
        context_ = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (context_ == nullptr) throw std::runtime_error("no libavcodec mpeg4 decoder");
        context_->thread_count = 1;
        context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
        context_->extradata = static_cast<uint8_t*>(av_mallocz(size_t(header.length) + AV_INPUT_BUFFER_PADDING_SIZE));
        std::memcpy(context_->extradata, header.bytes.data(), size_t(header.length));
        context_->extradata_size = header.length;
        if (avcodec_open2(context_, codec, nullptr) < 0) throw std::runtime_error("libavcodec mpeg4 did not open");
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
    }
    ~AvDecoder() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&context_);
    }
    AvDecoder(const AvDecoder&) = delete;
    AvDecoder& operator=(const AvDecoder&) = delete;

    // Returns the pictures the frame released (0 or 1 without B-frames).
    int decode(const PaddedFrame& frame, uint8_t* picture) {
        // Drops the previous frame's packet before allocating the next one.
        av_packet_unref(packet_);
        if (av_new_packet(packet_, frame.length) < 0) return 0;
        std::memcpy(packet_->data, frame.bytes.data(), size_t(frame.length));
        if (avcodec_send_packet(context_, packet_) < 0) return 0;
        int pictures = 0;
        // Drains every picture the packet released, converting each into the same output buffer.
        while (avcodec_receive_frame(context_, frame_) == 0) {
            convertToBgr(frame_, picture);
            ++pictures;
        }
        return pictures;
    }

private:
    AVCodecContext* context_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
};

void BM_LibavcodecMpeg4(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<uint8_t> picture(kPictureBytes);
    AvDecoder decoder(f.header);
    // Counted across all iterations, for the check after the loop.
    int64_t pictures = 0;
    for (auto _ : state) {
        for (const PaddedFrame& frame : f.frames) pictures += decoder.decode(frame, picture.data());
        benchmark::DoNotOptimize(picture.data());
    }
    // Up to one picture may be missing over the whole run.
    if (pictures + 1 < int64_t(state.iterations()) * kFramesPerGroup)
        state.SkipWithError("libavcodec released fewer pictures than frames");
    countFrames(state);
}

BENCHMARK(BM_TesselDecodeMpeg4Ex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXvidDecore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibavcodecMpeg4)->Unit(benchmark::kMillisecond);

void printComparison(const benchfigures::FigureReporter& figures) {
    // Each figure is the median frames per second.
    const double tessel = figures["BM_TesselDecodeMpeg4Ex"];
    const double xvid = figures["BM_BareXvidDecore"];
    const double avcodec = figures["BM_LibavcodecMpeg4"];
    std::printf("\n720x576 MPEG-4, %d frames a group, to bottom-up BGR:\n", kFramesPerGroup);
    std::printf("  Tessel DecodeMpeg4Ex     %10.1f frames/s\n", tessel);
    std::printf("  bare xvid_decore         %10.1f frames/s\n", xvid);
    std::printf("  libavcodec mpeg4         %10.1f frames/s\n", avcodec);
    if (xvid > 0 && avcodec > 0) {
        // The ratio is Tessel over bare xvid, and the overhead is their inverse less one. For
        // example, 400 against 500 frames/s prints 0.800 and 25.0 %.
        std::printf("  Tessel / bare xvid       %10.3f (overhead %.1f %%)\n", tessel / xvid, (xvid / tessel - 1) * 100);
        std::printf("  Tessel / libavcodec      %10.3f\n", tessel / avcodec);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchfigures::initialize(argc, argv, 10)) return 1;
    // Reports the median of each benchmark as frames per second.
    benchfigures::FigureReporter reporter("median", benchfigures::framesPerSecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printComparison(reporter);
    return 0;
}
