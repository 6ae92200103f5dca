// JPEG decoding speed on the recorders' pictures: PICTOR's LoadJPG against
// libjpeg-turbo's TurboJPEG (tjDecompress2) doing the same work: the whole
// picture into 24-bit B, G, R pixels, accurate integer inverse DCT, fancy
// (interpolating) chroma up-sampling, into a buffer made once. The pictures
// are the installed photographs (scripts/bench installs them) at the
// recorders' sizes, encoded here with libjpeg in each class of picture the
// recorders and other cameras write, and by ffmpeg's MJPEG encoder and
// ImageMagick as those programs write them; without the photographs made-up
// scenes stand in, and the benchmark says so, and without ffmpeg or
// ImageMagick (scripts/setup installs them) their classes are empty.
//
// Each benchmark decodes every picture of one class once per iteration with
// each decoder in turn, timing every single decode in thread CPU time: the
// closing tables give, per class, the geometric mean over its pictures of
// PICTOR's best time over libjpeg-turbo's best time, and the geometric mean
// over the whole corpus; then the recorders' own pictures (baseline 4:2:0
// and 4:2:2 at quality 75 to 95) by size and by encoder, sampling and
// quality, with the slowest picture. Before timing, every picture is
// decoded by both and the pixels compared; a picture that differs makes the
// program fail.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <turbojpeg.h>

#include "BenchFigures.h"
#include "BenchPhotographs.h"
#include "OutsideEncoders.h"
#include "PictureMaker.h"
#include "pictor.h"

namespace {

using pictor_test::EncodeOptions;
using pictor_test::encodeWith;

struct PictureSize {
    int width;
    int height;
};

// The recorders' picture sizes: PAL and NTSC frames, PAL and NTSC CIF, and
// a PAL field.
constexpr PictureSize kSizes[] = {{720, 576}, {704, 480}, {352, 288}, {352, 240}, {720, 288}};

bool isRecorderFrameSize(int width, int height)
{
    return (width == 720 && height == 576) || (width == 704 && height == 480) || (width == 352 && height == 288) ||
           (width == 352 && height == 240);
}

enum class Encoder { libjpeg, ffmpeg, imageMagick };

// Qualities cycle over the photographs, so that each class holds pictures
// coded coarsely and finely; the outside encoders' at the recorders' own.
constexpr int kQualities[] = {60, 75, 90, 95};
constexpr int kRecorderQualities[] = {75, 80, 85, 90, 95};

// A class of picture: 4:2:0 baseline with the standard tables, written by
// libjpeg, unless a row says otherwise.
struct PictureClass {
    const char* name;
    Encoder encoder = Encoder::libjpeg;
    bool grey = false;
    int lumaH = 2;
    int lumaV = 2;
    bool progressive = false;
    bool restarts = false;  // a restart marker after every MCU row
    bool optimised = false;
};

constexpr PictureClass kClasses[] = {
    {.name = "baseline420"},
    {.name = "baseline422", .lumaV = 1},
    {.name = "baseline444", .lumaH = 1, .lumaV = 1},
    {.name = "grey", .grey = true, .lumaH = 1, .lumaV = 1},
    {.name = "progressive420", .progressive = true},
    {.name = "restarts420", .restarts = true},
    {.name = "optimised420", .optimised = true},
    {.name = "ffmpeg420", .encoder = Encoder::ffmpeg},
    {.name = "magick420", .encoder = Encoder::imageMagick},
    {.name = "magick422", .encoder = Encoder::imageMagick, .lumaV = 1},
};
constexpr int kClassCount = static_cast<int>(std::size(kClasses));

std::span<const int> qualitiesOf(const PictureClass& pictureClass)
{
    if (pictureClass.encoder == Encoder::libjpeg) return kQualities;
    return kRecorderQualities;
}

// The classes of the pictures the recorders write: baseline colour, chroma
// halved across or across and down.
bool isRecorderClass(const PictureClass& c) { return !c.grey && !c.progressive && c.lumaH == 2; }

enum Decoder { kPictor, kTurbo, kDecoders };
constexpr const char* kDecoderNames[kDecoders] = {"pictor", "turbojpeg"};

struct BenchPicture {
    std::string name;
    int classIndex = 0;
    int width = 0;
    int height = 0;
    int quality = 0;
    std::vector<uint8_t> jpeg;
    bool exact = false;
    double best[kDecoders] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

pictor_test::Scene sceneOf(const QImage& photo, bool grey)
{
    pictor_test::Scene scene;
    scene.width = photo.width();
    scene.height = photo.height();
    if (!grey) {
        scene.components = 3;
        scene.samples = benchphotographs::packedRgb(photo);
        return scene;
    }
    scene.components = 1;
    const QImage luma = photo.convertToFormat(QImage::Format_Grayscale8);
    scene.samples.resize(size_t(scene.width) * size_t(scene.height));
    for (int y = 0; y < scene.height; ++y) {
        std::memcpy(&scene.samples[size_t(y) * size_t(scene.width)], luma.constScanLine(y), size_t(scene.width));
    }
    return scene;
}

EncodeOptions optionsOf(const PictureClass& pictureClass, int width, int quality)
{
    const int mcuWidth = pictureClass.lumaH * 8;
    const int restart = pictureClass.restarts ? (width + mcuWidth - 1) / mcuWidth : 0;
    return encodeWith(quality, pictureClass.lumaH, pictureClass.lumaV, pictureClass.progressive, restart,
                      pictureClass.optimised);
}

std::vector<uint8_t> encodePicture(const PictureClass& pictureClass, const QImage& photo, int quality)
{
    switch (pictureClass.encoder) {
    case Encoder::libjpeg:
        return pictor_test::encodeJpeg(sceneOf(photo, pictureClass.grey),
                                       optionsOf(pictureClass, photo.width(), quality));
    case Encoder::ffmpeg:
        return pictorbench::encodeOutside(pictorbench::OutsideEncoder::ffmpeg, photo, pictureClass.lumaV, quality);
    case Encoder::imageMagick:
        return pictorbench::encodeOutside(pictorbench::OutsideEncoder::imageMagick, photo, pictureClass.lumaV,
                                          quality);
    }
    return {};
}

// Every class at every size from every photograph (or made-up scene).
std::vector<BenchPicture> makePictures(bool& photographs)
{
    std::vector<BenchPicture> pictures;
    photographs = true;
    for (const PictureSize size : kSizes) {
        std::vector<QImage> photos = benchphotographs::everyCovering(size.width, size.height);
        std::vector<std::string> names;
        for (size_t i = 0; i < photos.size(); ++i) names.push_back("photo" + std::to_string(i));
        if (photos.empty()) {
            photographs = false;
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                const pictor_test::Scene scene = pictor_test::makeScene(size.width, size.height, 3, seed);
                QImage image(scene.samples.data(), scene.width, scene.height, scene.width * 3, QImage::Format_RGB888);
                photos.push_back(image.copy());
                names.push_back("scene" + std::to_string(seed));
            }
        }
        for (size_t i = 0; i < photos.size(); ++i) {
            for (int c = 0; c < kClassCount; ++c) {
                const std::span<const int> qualities = qualitiesOf(kClasses[c]);
                BenchPicture picture;
                picture.classIndex = c;
                picture.width = size.width;
                picture.height = size.height;
                picture.quality = qualities[i % qualities.size()];
                picture.name = std::string(kClasses[c].name) + "/" + std::to_string(size.width) + "x" +
                               std::to_string(size.height) + "/" + names[i] + "_q" + std::to_string(picture.quality);
                picture.jpeg = encodePicture(kClasses[c], photos[i], picture.quality);
                if (picture.jpeg.empty()) continue;
                pictures.push_back(std::move(picture));
            }
        }
    }
    return pictures;
}

// The classes an outside encoder should have written but did not.
void reportMissingClasses(const std::vector<BenchPicture>& pictures)
{
    for (int c = 0; c < kClassCount; ++c) {
        const bool any = std::any_of(pictures.begin(), pictures.end(),
                                     [c](const BenchPicture& picture) { return picture.classIndex == c; });
        if (!any) std::fprintf(stderr, "no %s pictures: is the encoder installed (scripts/setup)?\n", kClasses[c].name);
    }
}

// The recorders' own pictures: their classes at their frame sizes and
// qualities.
bool isRecorderPicture(const BenchPicture& picture)
{
    return isRecorderClass(kClasses[picture.classIndex]) && picture.quality >= 75 &&
           isRecorderFrameSize(picture.width, picture.height);
}

// libjpeg-turbo's decoder, made once per benchmark as a program that decodes
// picture after picture would, with its pixel buffer.
class TurboDecoder {
public:
    TurboDecoder() : handle_(tjInitDecompress()) {}
    ~TurboDecoder() { tjDestroy(handle_); }
    TurboDecoder(const TurboDecoder&) = delete;
    TurboDecoder& operator=(const TurboDecoder&) = delete;

    // Rows stride bytes apart; false when the picture does not decode.
    bool decode(const BenchPicture& picture, int stride)
    {
        pixels_.resize(size_t(stride) * size_t(picture.height));
        return tjDecompress2(handle_, picture.jpeg.data(), picture.jpeg.size(), pixels_.data(), picture.width, stride,
                             picture.height, TJPF_BGR, TJFLAG_ACCURATEDCT) == 0;
    }
    const std::vector<unsigned char>& pixels() const { return pixels_; }

private:
    tjhandle handle_;
    std::vector<unsigned char> pixels_;
};

// Both decoders' pixels, row by row.
bool decodesAlike(const BenchPicture& picture, TurboDecoder& turbo)
{
    PictorBitmap* bitmap = LoadJPG(nullptr, picture.jpeg.data(), static_cast<int>(picture.jpeg.size()));
    if (bitmap == nullptr) return false;
    bool same = bitmap->width == picture.width && bitmap->height == picture.height && bitmap->damaged == 0 &&
                turbo.decode(picture, bitmap->stride);
    for (int y = 0; same && y < picture.height; ++y) {
        const size_t offset = size_t(y) * size_t(bitmap->stride);
        same = std::memcmp(bitmap->pixels + offset, turbo.pixels().data() + offset, size_t(picture.width) * 3) == 0;
    }
    PictorReleaseBitmap(bitmap);
    return same;
}

// One picture decoded by PICTOR; its thread CPU time, or a negative time
// when it fails.
double timePictor(const BenchPicture& picture)
{
    const double start = threadSeconds();
    PictorBitmap* bitmap = LoadJPG(nullptr, picture.jpeg.data(), static_cast<int>(picture.jpeg.size()));
    const double seconds = threadSeconds() - start;
    if (bitmap == nullptr) return -1;
    benchmark::DoNotOptimize(bitmap->pixels[0]);
    PictorReleaseBitmap(bitmap);
    return seconds;
}

double timeTurbo(const BenchPicture& picture, TurboDecoder& turbo)
{
    const double start = threadSeconds();
    const bool decoded = turbo.decode(picture, picture.width * 3);
    const double seconds = threadSeconds() - start;
    if (!decoded) return -1;
    benchmark::DoNotOptimize(turbo.pixels()[0]);
    return seconds;
}

// Both decoders take turns on each picture, so that whatever else the
// machine is doing weighs on both alike; which goes first alternates.
void decodeClass(benchmark::State& state, std::vector<BenchPicture>* pictures, int classIndex)
{
    TurboDecoder turbo;
    double total[kDecoders] = {};
    bool pictorFirst = true;
    for (auto _ : state) {
        for (BenchPicture& picture : *pictures) {
            if (picture.classIndex != classIndex) continue;
            double seconds[kDecoders];
            if (pictorFirst) seconds[kPictor] = timePictor(picture);
            seconds[kTurbo] = timeTurbo(picture, turbo);
            if (!pictorFirst) seconds[kPictor] = timePictor(picture);
            if (seconds[kPictor] < 0 || seconds[kTurbo] < 0) {
                state.SkipWithError(seconds[kPictor] < 0 ? "LoadJPG failed" : "tjDecompress2 failed");
                return;
            }
            for (int d = 0; d < kDecoders; ++d) {
                picture.best[d] = std::min(picture.best[d], seconds[d]);
                total[d] += seconds[d];
            }
        }
        pictorFirst = !pictorFirst;
    }
    using Counter = benchmark::Counter;
    state.counters["pictor_us"] = Counter(total[kPictor] * 1e6, Counter::kAvgIterations);
    state.counters["turbo_us"] = Counter(total[kTurbo] * 1e6, Counter::kAvgIterations);
    state.counters["ratio"] = total[kTurbo] > 0 ? total[kPictor] / total[kTurbo] : 0.0;
}

struct Summary {
    int pictures = 0;
    int exact = 0;
    double logRatios = 0;
    double worstRatio = 0;
    std::string worstPicture;
    double seconds[kDecoders] = {};

    void add(const BenchPicture& picture)
    {
        const double ratio = picture.best[kPictor] / picture.best[kTurbo];
        ++pictures;
        exact += picture.exact ? 1 : 0;
        logRatios += std::log(ratio);
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worstPicture = picture.name;
        }
        for (int d = 0; d < kDecoders; ++d) seconds[d] += picture.best[d];
    }
    double geometricMean() const { return pictures > 0 ? std::exp(logRatios / pictures) : 0.0; }
};

void printSummary(const std::string& name, const Summary& s)
{
    std::printf("%-16s %8d %6d %12.0f %12.0f %10.3f %10.3f\n", name.c_str(), s.pictures, s.exact,
                s.seconds[kPictor] * 1e6, s.seconds[kTurbo] * 1e6, s.geometricMean(), s.worstRatio);
}

// One row per class and one column per value of a property of the pictures:
// the geometric mean of the ratios of the class's pictures that have it.
template <typename InColumn>
void printRatioTable(const char* property, const std::vector<std::string>& columns,
                     const std::vector<BenchPicture>& pictures, InColumn inColumn)
{
    std::printf("\nratio by class and %s (geometric mean)\n%-16s", property, "class");
    for (const std::string& column : columns) std::printf(" %10s", column.c_str());
    std::printf("\n");
    for (int c = 0; c < kClassCount; ++c) {
        std::printf("%-16s", kClasses[c].name);
        for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
            Summary summary;
            for (const BenchPicture& picture : pictures) {
                if (picture.classIndex == c && inColumn(picture, column)) summary.add(picture);
            }
            if (summary.pictures == 0) {
                std::printf(" %10s", "-");
            } else {
                std::printf(" %10.3f", summary.geometricMean());
            }
        }
        std::printf("\n");
    }
}

const char* encoderName(Encoder encoder)
{
    switch (encoder) {
    case Encoder::libjpeg:
        return "libjpeg";
    case Encoder::ffmpeg:
        return "ffmpeg";
    case Encoder::imageMagick:
        return "ImageMagick";
    }
    return "";
}

// A row of a table of the recorders' own pictures: its name and the
// pictures it holds.
struct RecorderRow {
    std::string name;
    std::function<bool(const BenchPicture&)> holds;
};

// The recorders' own pictures: one row per row given and a closing row of
// them all, one column per frame size; each cell the geometric mean of the
// ratios and the worst one. Gives the summary of the closing row.
Summary printRecorderRows(const std::vector<BenchPicture>& pictures, const char* title,
                          const std::vector<RecorderRow>& rows)
{
    std::vector<PictureSize> sizes;
    for (const PictureSize size : kSizes) {
        if (isRecorderFrameSize(size.width, size.height)) sizes.push_back(size);
    }
    std::printf("\nrecorder pictures (baseline 4:2:0 and 4:2:2, quality 75-95) by %s and size: ratio, "
                "geometric mean / worst\n%-12s",
                title, title);
    for (const PictureSize size : sizes) {
        std::printf(" %15s", (std::to_string(size.width) + "x" + std::to_string(size.height)).c_str());
    }
    std::printf(" %15s\n", "all");
    auto printCell = [](const Summary& summary) {
        if (summary.pictures == 0) {
            std::printf(" %15s", "-");
        } else {
            std::printf("    %5.3f / %4.2f", summary.geometricMean(), summary.worstRatio);
        }
    };
    std::vector<RecorderRow> withAll = rows;
    withAll.push_back({"all", [](const BenchPicture&) { return true; }});
    Summary everything;
    for (const RecorderRow& row : withAll) {
        std::printf("%-12s", row.name.c_str());
        Summary rowSummary;
        for (const PictureSize size : sizes) {
            Summary cell;
            for (const BenchPicture& picture : pictures) {
                if (isRecorderPicture(picture) && row.holds(picture) && picture.width == size.width &&
                    picture.height == size.height) {
                    cell.add(picture);
                    rowSummary.add(picture);
                }
            }
            printCell(cell);
        }
        printCell(rowSummary);
        std::printf("\n");
        everything = rowSummary;
    }
    return everything;
}

// The recorders' own pictures by encoder, by sampling and by quality; then
// the slowest picture.
void printRecorderTables(const std::vector<BenchPicture>& pictures)
{
    std::vector<RecorderRow> encoders;
    for (const Encoder encoder : {Encoder::libjpeg, Encoder::ffmpeg, Encoder::imageMagick}) {
        encoders.push_back({encoderName(encoder), [encoder](const BenchPicture& picture) {
                                return kClasses[picture.classIndex].encoder == encoder;
                            }});
    }
    printRecorderRows(pictures, "encoder", encoders);
    const std::vector<RecorderRow> samplings = {
        {"4:2:0", [](const BenchPicture& picture) { return kClasses[picture.classIndex].lumaV == 2; }},
        {"4:2:2", [](const BenchPicture& picture) { return kClasses[picture.classIndex].lumaV == 1; }},
    };
    printRecorderRows(pictures, "sampling", samplings);
    std::vector<RecorderRow> qualities;
    for (const int quality : kRecorderQualities) {
        qualities.push_back({std::string(1, 'q').append(std::to_string(quality)),
                             [quality](const BenchPicture& picture) { return picture.quality == quality; }});
    }
    const Summary everything = printRecorderRows(pictures, "quality", qualities);
    std::printf("slowest recorder picture: %s (%.3f)\n", everything.worstPicture.c_str(), everything.worstRatio);
}

}  // namespace

int main(int argc, char** argv)
{
    bool photographs = false;
    std::vector<BenchPicture> pictures = makePictures(photographs);
    if (!photographs) {
        std::fprintf(stderr, "no photographs in %s (scripts/bench installs mate-backgrounds): made-up scenes\n",
                     benchphotographs::folder().c_str());
    }
    reportMissingClasses(pictures);
    int differing = 0;
    {
        TurboDecoder turbo;
        for (BenchPicture& picture : pictures) {
            picture.exact = decodesAlike(picture, turbo);
            if (!picture.exact) {
                ++differing;
                std::fprintf(stderr, "PICTOR's pixels differ from libjpeg-turbo's: %s\n", picture.name.c_str());
            }
        }
    }

    for (int c = 0; c < kClassCount; ++c) {
        const std::string name = kClasses[c].name;
        benchmark::RegisterBenchmark(("pictor_and_turbojpeg/" + name).c_str(), decodeClass, &pictures, c)
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", benchfigures::fastest);
    }
    if (!benchfigures::initialize(argc, argv, 8)) return 1;
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\npictures: %s; per picture the best thread CPU time of each decoder; ratio PICTOR / libjpeg-turbo\n",
                photographs ? "photographs" : "made-up scenes (no photographs)");
    std::printf("%-16s %8s %6s %12s %12s %10s %10s\n", "class", "pictures", "exact", "pictor us", "turbo us",
                "geo.ratio", "worst");
    Summary all;
    Summary libjpeg;
    for (int c = 0; c < kClassCount; ++c) {
        Summary summary;
        for (const BenchPicture& picture : pictures) {
            if (picture.classIndex != c) continue;
            summary.add(picture);
            all.add(picture);
            if (kClasses[c].encoder == Encoder::libjpeg) libjpeg.add(picture);
        }
        printSummary(kClasses[c].name, summary);
    }
    printSummary("all libjpeg", libjpeg);
    printSummary("all", all);

    // Where the ratio comes from: by the pictures' size and by their quality.
    std::vector<std::string> sizeNames;
    for (const PictureSize size : kSizes)
        sizeNames.push_back(std::to_string(size.width) + "x" + std::to_string(size.height));
    printRatioTable("size", sizeNames, pictures, [](const BenchPicture& picture, int column) {
        return picture.width == kSizes[column].width && picture.height == kSizes[column].height;
    });
    std::vector<int> qualities(std::begin(kQualities), std::end(kQualities));
    qualities.insert(qualities.end(), std::begin(kRecorderQualities), std::end(kRecorderQualities));
    std::sort(qualities.begin(), qualities.end());
    qualities.erase(std::unique(qualities.begin(), qualities.end()), qualities.end());
    std::vector<std::string> qualityNames;
    for (const int quality : qualities) qualityNames.push_back(std::string(1, 'q').append(std::to_string(quality)));
    printRatioTable("quality", qualityNames, pictures, [&qualities](const BenchPicture& picture, int column) {
        return picture.quality == qualities[size_t(column)];
    });
    printRecorderTables(pictures);
    benchmark::Shutdown();
    if (differing > 0) {
        std::fprintf(stderr, "%d of %zu pictures decode differently from libjpeg-turbo\n", differing, pictures.size());
        return 1;
    }
    return 0;
}
