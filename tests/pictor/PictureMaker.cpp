// Scenes, the libjpeg encoder and the libjpeg reference decoder for tests
// and the benchmark.
#include "PictureMaker.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace pictor_test {

namespace {

// A 32-bit linear congruential generator, so each seed gives one repeatable scene on every
// machine.
struct Random {
    uint32_t state;
    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, whose periods are the shortest in a generator with a power-of-two
        // modulus.
        return state >> 8;
    }
    // n must be positive; 0 would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// Saturates, e.g. 300 gives 255 and -7 gives 0.
uint8_t clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// libjpeg reports errors by calling error_exit, which must not return.
struct ErrorTrap {
    // Must stay the first member: libjpeg holds only a pointer to it in info->err, and
    // leaveOnError casts that pointer back to the whole trap to reach jump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Jumps to the setjmp of the function that owns the trap, which then destroys its libjpeg object
// and returns an empty result.
void leaveOnError(j_common_ptr info)
{
    ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::longjmp(trap->jump, 1);
}

// Drops warnings and trace messages on damaged data; errors still go through leaveOnError.
void ignoreMessage(j_common_ptr, int) {}

}  // namespace

// The twelve shapes draw from the generator first, then one noise value per pixel in row-major
// order, so equal arguments give equal samples; width and height must be positive since they are
// passed to below.
Scene makeScene(int width, int height, int components, uint32_t seed)
{
    Scene scene;
    scene.width = width;
    scene.height = height;
    scene.components = components;
    scene.samples.resize(static_cast<size_t>(width) * height * components);
    Random random{seed};

    // A few rectangles and discs with hard edges over a lit gradient, a
    // striped area for fine detail, and noise like a camera sensor's.
    struct Shape {
        int x0, y0, x1, y1;
        bool disc;
        int colour[4];
    };
    std::vector<Shape> shapes;
    // Shapes may reach past the right and bottom edges; only pixels inside the picture are tested
    // against them. The + 1 keeps below's argument positive for pictures under three wide or high.
    for (int i = 0; i < 12; ++i) {
        Shape s{};
        s.x0 = random.below(width);
        s.y0 = random.below(height);
        s.x1 = s.x0 + 8 + random.below(width / 3 + 1);
        s.y1 = s.y0 + 8 + random.below(height / 3 + 1);
        s.disc = random.below(2) == 0;
        for (int& c : s.colour) c = random.below(256);
        shapes.push_back(s);
    }
    const int stripeTop = height / 3;
    const int stripeBottom = stripeTop + height / 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int colour[4];
            // E.g. width 720, x 719, y 575 of 576: channel 0 is 40 + 119 + 89 = 248, while channel
            // 3 gets 40 + 209 + 89 = 338 and is clamped later.
            for (int c = 0; c < 4; ++c) colour[c] = 40 + (x * (120 + 30 * c)) / (width + 1) + (y * 90) / (height + 1);
            // Later shapes cover earlier ones where they overlap.
            for (const Shape& s : shapes) {
                bool inside = x >= s.x0 && x < s.x1 && y >= s.y0 && y < s.y1;
                if (inside && s.disc) {
                    const int cx = (s.x0 + s.x1) / 2;
                    const int cy = (s.y0 + s.y1) / 2;
                    const int rx = (s.x1 - s.x0) / 2 + 1;
                    const int ry = (s.y1 - s.y0) / 2 + 1;
                    // The ellipse test multiplied out to avoid division; the + 1 keeps both radii
                    // positive. E.g. a 10 x 10 box at 0 has centre 5 and radii 6, and its corner
                    // (0, 0) fails: 900 + 900 > 1296.
                    inside = (x - cx) * (x - cx) * ry * ry + (y - cy) * (y - cy) * rx * rx <= rx * rx * ry * ry;
                }
                if (inside) {
                    for (int c = 0; c < 4; ++c) colour[c] = s.colour[c];
                }
            }
            if (y >= stripeTop && y < stripeBottom && x < width / 2) {
                // ±60, flipping every 2 columns and every 3 rows, in the left half of a band that
                // starts at height / 3 and is height / 8 rows tall.
                const int stripe = ((x / 2) + (y / 3)) % 2 == 0 ? 60 : -60;
                for (int& c : colour) c += stripe;
            }
            const int noise = random.below(17) - 8;
            uint8_t* out = &scene.samples[(static_cast<size_t>(y) * width + x) * components];
            for (int c = 0; c < components; ++c) out[c] = clamp8(colour[c] + noise);
        }
    }
    return scene;
}

std::vector<uint8_t> encodeJpeg(const Scene& scene, const EncodeOptions& options)
{
    jpeg_compress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leaveOnError;
    trap.manager.emit_message = ignoreMessage;
    // jpeg_mem_dest allocates this buffer with malloc, so it is freed after the copy and on the
    // error path.
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    std::vector<uint8_t> result;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &bufferSize);
    info.image_width = static_cast<JDIMENSION>(scene.width);
    info.image_height = static_cast<JDIMENSION>(scene.height);
    info.input_components = scene.components;
    info.in_color_space = scene.components == 1 ? JCS_GRAYSCALE : scene.components == 4 ? JCS_CMYK : JCS_RGB;
    // Chooses the stored colour space from in_color_space (RGB becomes YCbCr) plus default tables
    // and sampling, so every setting below must come after it.
    jpeg_set_defaults(&info);
    switch (options.colour) {
    case JpegColour::rgb: jpeg_set_colorspace(&info, JCS_RGB); break;
    case JpegColour::cmyk: jpeg_set_colorspace(&info, JCS_CMYK); break;
    case JpegColour::ycck: jpeg_set_colorspace(&info, JCS_YCCK); break;
    case JpegColour::automatic: break;
    }
    // JFIF stays only when asked for and still set after the colour space choice, which
    // jpeg_set_colorspace clears for spaces JFIF does not cover.
    info.write_JFIF_header = options.writeJfif && info.write_JFIF_header ? TRUE : FALSE;
    jpeg_set_quality(&info, options.quality, options.baseline ? TRUE : FALSE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = options.optimizeHuffman ? TRUE : FALSE;
    info.restart_interval = static_cast<unsigned>(options.restartInterval);
    for (int c = 0; c < info.num_components; ++c) {
        // Chroma stays 1 x 1; a fourth component samples like the first.
        const bool full = c == 0 || c == 3;
        // Only YCbCr and YCCK take the requested sampling; RGB, CMYK and grey keep every component
        // 1 x 1, so a grey scene ignores lumaH and lumaV.
        const bool colourTransformed = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_YCCK;
        info.comp_info[c].h_samp_factor = full && colourTransformed ? options.lumaH : 1;
        info.comp_info[c].v_samp_factor = full && colourTransformed ? options.lumaV : 1;
    }
    // Placed after sampling and colour space, since the scan script it builds depends on the
    // components.
    if (options.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const int rowBytes = scene.width * scene.components;
    while (info.next_scanline < info.image_height) {
        // const_cast only to fit libjpeg's row type; the rows are read, not written.
        JSAMPROW row = const_cast<JSAMPROW>(&scene.samples[static_cast<size_t>(info.next_scanline) * rowBytes]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and bufferSize are complete only after jpeg_finish_compress.
    result.assign(buffer, buffer + bufferSize);
    std::free(buffer);
    return result;
}

Decoded decodeWithLibjpeg(const std::vector<uint8_t>& jpeg)
{
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leaveOnError;
    trap.manager.emit_message = ignoreMessage;
    Decoded decoded;
    // On an error ok stays false and nothing else is filled.
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    // A progressive picture short of its last scans is shown from the
    // coefficients it has: libjpeg's guess at the missing ones from the
    // neighbours' DC (block smoothing) is its own.
    info.do_block_smoothing = FALSE;
    // JCS_EXT_BGR is a libjpeg-turbo extension; grey and three-component pictures both come out as
    // 3-byte B, G, R, grey with one value repeated, and four-component ones as C, M, Y, K.
    info.out_color_space = info.num_components == 4 ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    decoded.width = static_cast<int>(info.output_width);
    decoded.height = static_cast<int>(info.output_height);
    decoded.channels = info.output_components;
    const size_t rowBytes = static_cast<size_t>(decoded.width) * decoded.channels;
    decoded.pixels.resize(rowBytes * decoded.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &decoded.pixels[info.output_scanline * rowBytes];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    decoded.ok = true;
    return decoded;
}

std::vector<ComponentCoefficients> readCoefficientsWithLibjpeg(const std::vector<uint8_t>& jpeg)
{
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leaveOnError;
    trap.manager.emit_message = ignoreMessage;
    std::vector<ComponentCoefficients> result;
    if (setjmp(trap.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Runs only the entropy decoder over all scans into virtual arrays; no inverse DCT or colour
    // conversion takes place.
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        ComponentCoefficients planes;
        // The component's own block counts at its sampling, not padded out to whole MCUs.
        planes.widthInBlocks = static_cast<int>(component.width_in_blocks);
        planes.heightInBlocks = static_cast<int>(component.height_in_blocks);
        planes.blocks.resize(static_cast<size_t>(planes.widthInBlocks) * planes.heightInBlocks * 64);
        for (int row = 0; row < planes.heightInBlocks; ++row) {
            JBLOCKARRAY blocks = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[c],
                                                              static_cast<JDIMENSION>(row), 1, FALSE);
            for (int column = 0; column < planes.widthInBlocks; ++column) {
                // 64 coefficients in libjpeg's natural order; the copy takes libjpeg's coefficient
                // type to be 16 bits.
                std::memcpy(&planes.blocks[(static_cast<size_t>(row) * planes.widthInBlocks + column) * 64],
                            blocks[0][column], 64 * sizeof(int16_t));
            }
        }
        result.push_back(std::move(planes));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return result;
}

std::vector<uint8_t> withQuantSteps(std::vector<uint8_t> jpeg, uint8_t step)
{
    // Segments from behind SOI up to the first scan, each a marker and a
    // length that counts itself.
    size_t at = 2;
    // Starts behind SOI and stops at the first scan, at any byte that is not 0xFF (fill bytes or
    // stray data), or with fewer than 4 bytes left.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        // Big-endian and counting its own two bytes, so the next marker sits at at + 2 + length.
        const size_t length = (size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
        if (jpeg[at + 1] == 0xDB) {
            // Rewrites 8-bit tables (high nibble 0) of 65 bytes each and stops at the first 16-bit
            // one, whose 129 bytes the stride cannot step over. E.g. length 132 holds tables at at
            // + 4 and at + 69, the second ending at at + 134.
            for (size_t table = at + 4; table + 65 <= at + 2 + length && (jpeg[table] >> 4) == 0; table += 65) {
                std::fill(jpeg.begin() + static_cast<long>(table) + 1, jpeg.begin() + static_cast<long>(table) + 65,
                          step);
            }
        }
        at += 2 + length;
    }
    return jpeg;
}

size_t firstScanData(const std::vector<uint8_t>& jpeg)
{
    for (size_t i = 0; i + 3 < jpeg.size(); ++i) {
        // Searches bytes, not segments; e.g. a one-component SOS of length 8 at i gives i + 10.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i + 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
    }
    return jpeg.size();
}

size_t firstScanEnd(const std::vector<uint8_t>& jpeg)
{
    for (size_t i = firstScanData(jpeg); i + 1 < jpeg.size(); ++i) {
        const uint8_t next = jpeg[i + 1];
        const bool restart = next >= 0xD0 && next <= 0xD7;
        // Skips stuffed FF 00, fill FF FF and restart markers D0 to D7; e.g. in 12 FF 00 FF D0 34
        // FF D9 it returns the index of the last FF.
        if (jpeg[i] == 0xFF && next != 0x00 && next != 0xFF && !restart) return i;
    }
    return jpeg.size();
}

// E.g. the defaults give "q75 2x2 restart 0 colour 0"; colour prints the enum's number, and
// snprintf cuts text past 159 characters.
std::string describe(const EncodeOptions& options)
{
    char text[160];
    std::snprintf(text, sizeof(text), "q%d%s %dx%d%s restart %d%s colour %d%s", options.quality,
                  options.baseline ? "" : " 16-bit steps", options.lumaH, options.lumaV, options.progressive ? " progressive" : "", options.restartInterval,
                  options.optimizeHuffman ? " optimised" : "", static_cast<int>(options.colour),
                  options.writeJfif ? "" : " no JFIF");
    return text;
}

}  // namespace pictor_test
