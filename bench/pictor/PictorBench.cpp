// JPEG decoding speed: PICTOR's LoadJPG against libjpeg-turbo (TurboJPEG's
// tjDecompress2 and the libjpeg API, both to BGR with the accurate integer
// DCT) on the same in-memory recorder pictures. After the runs it prints,
// per picture, the CPU time of each and the ratio PICTOR / libjpeg-turbo;
// run with --benchmark_repetitions=N to take the fastest of N.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <turbojpeg.h>

#include "BenchFigures.h"
#include "PictureMaker.h"
#include "pictor.h"

namespace {

using pictor_test::EncodeOptions;
using pictor_test::encodeWith;
using pictor_test::encodeWith;

struct BenchPicture {
    std::string name;
    std::vector<uint8_t> jpeg;
};

std::vector<BenchPicture> makePictures()
{
    struct Spec {
        const char* name;
        int width;
        int height;
        int components;
        EncodeOptions options;
    };
    const Spec specs[] = {
        {"720x576_420_q75", 720, 576, 3, encodeWith(75, 2, 2)},
        {"720x576_420_q90", 720, 576, 3, encodeWith(90, 2, 2)},
        {"720x576_422_q75", 720, 576, 3, encodeWith(75, 2, 1)},
        {"720x576_422_q90", 720, 576, 3, encodeWith(90, 2, 1)},
        {"704x480_420_q75", 704, 480, 3, encodeWith(75, 2, 2)},
        {"352x288_420_q75", 352, 288, 3, encodeWith(75, 2, 2)},
        {"720x576_progressive_q75", 720, 576, 3, encodeWith(75, 2, 2, true)},
        {"720x576_grey_q75", 720, 576, 1, encodeWith(75, 1, 1)},
    };
    std::vector<BenchPicture> pictures;
    for (const Spec& spec : specs) {
        pictures.push_back(
            {spec.name, pictor_test::encodeJpeg(pictor_test::makeScene(spec.width, spec.height, spec.components, 2024),
                                                spec.options)});
    }
    return pictures;
}

void decodeWithPictor(benchmark::State& state, const BenchPicture* picture)
{
    for (auto _ : state) {
        PictorBitmap* bitmap = LoadJPG(nullptr, picture->jpeg.data(), static_cast<int>(picture->jpeg.size()));
        if (bitmap == nullptr) {
            state.SkipWithError("LoadJPG failed");
            return;
        }
        benchmark::DoNotOptimize(bitmap->pixels[0]);
        PictorReleaseBitmap(bitmap);
    }
}

void decodeWithTurboJpeg(benchmark::State& state, const BenchPicture* picture)
{
    tjhandle handle = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    tjDecompressHeader3(handle, picture->jpeg.data(), picture->jpeg.size(), &width, &height, &subsampling, &colourspace);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    for (auto _ : state) {
        if (tjDecompress2(handle, picture->jpeg.data(), picture->jpeg.size(), pixels.data(), width, 0, height,
                          TJPF_BGR, TJFLAG_ACCURATEDCT) != 0) {
            state.SkipWithError("tjDecompress2 failed");
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
    }
    tjDestroy(handle);
}

void decodeWithLibjpeg(benchmark::State& state, const BenchPicture* picture)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    std::vector<unsigned char> pixels;
    for (auto _ : state) {
        jpeg_mem_src(&info, picture->jpeg.data(), static_cast<unsigned long>(picture->jpeg.size()));
        jpeg_read_header(&info, TRUE);
        info.dct_method = JDCT_ISLOW;
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
        pixels.resize(rowBytes * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW rows[16];
            const unsigned first = info.output_scanline;
            unsigned count = 0;
            for (; count < 16 && first + count < info.output_height; ++count) rows[count] = &pixels[(first + count) * rowBytes];
            jpeg_read_scanlines(&info, rows, count);
        }
        jpeg_finish_decompress(&info);
        benchmark::DoNotOptimize(pixels[0]);
    }
    jpeg_destroy_decompress(&info);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<BenchPicture> pictures = makePictures();
    for (const BenchPicture& picture : pictures) {
        benchmark::RegisterBenchmark(("pictor/" + picture.name).c_str(), decodeWithPictor, &picture)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", benchfigures::fastest);
        benchmark::RegisterBenchmark(("turbojpeg/" + picture.name).c_str(), decodeWithTurboJpeg, &picture)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", benchfigures::fastest);
        benchmark::RegisterBenchmark(("libjpeg/" + picture.name).c_str(), decodeWithLibjpeg, &picture)
            ->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", benchfigures::fastest);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchfigures::FigureReporter reporter("min", benchfigures::cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-26s %9s %12s %12s %10s %14s\n", "picture", "bytes", "pictor us", "turbojpeg us", "libjpeg us",
                "pictor/turbo");
    for (const BenchPicture& picture : pictures) {
        const auto time = [&](const char* decoder) { return reporter[std::string(decoder) + "/" + picture.name]; };
        const double ours = time("pictor");
        const double turbo = time("turbojpeg");
        const double libjpeg = time("libjpeg");
        std::printf("%-26s %9zu %12.1f %12.1f %10.1f %14.3f\n", picture.name.c_str(), picture.jpeg.size(), ours, turbo,
                    libjpeg, turbo > 0 ? ours / turbo : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
