/*
 * Encodes a packed RGB buffer into an in-memory JPEG stream with libjpeg, leaving out the JFIF
 * segment. Any libjpeg error goes to onError, which formats the message and long-jumps back to the
 * setjmp point in encodeJpeg. There the compressor and the output buffer are released and a
 * std::runtime_error carrying the message is thrown.
 */
#include "tools/mediawriter/JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace mediawriter {
namespace {

// libjpeg's default error handler ends the process; this one jumps back to
// the encoder, which turns the message into an exception outside libjpeg's
// frames.
struct ErrorManager {
    // Must stay the first member: cinfo->err points at it, and onError casts that pointer back to
    // the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const std::vector<uint8_t>& rgb, int width, int height, int quality) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * height * 3)
        throw std::runtime_error("picture size does not match its pixels");

    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    unsigned char* output = nullptr;
    unsigned long outputBytes = 0;
    // Armed before the first libjpeg call, so any later error lands here; output is freed here
    // too, as jpeg_mem_dest may already have allocated it.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(output);
        throw std::runtime_error(std::string("JPEG encoding failed: ") + errors.message);
    }

    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &output, &outputBytes);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour fields must be set before it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.write_JFIF_header = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> jpeg(output, output + outputBytes);
    jpeg_destroy_compress(&cinfo);
    std::free(output);
    return jpeg;
}

}  // namespace mediawriter
