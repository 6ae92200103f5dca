// libjpeg encode and decode for the round-trip tests.
#include "JpegRoundTrip.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace muxtest {
namespace {

// libjpeg's default error handler ends the process; this one jumps back.
struct JumpingErrorManager {
    // The libjpeg struct must stay the first member: libjpeg is handed the address of base, and
    // jumpOnError casts that same address back to the whole struct to reach jump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Installed as error_exit, so it replaces the default handler, which ends the process. It never
// returns to libjpeg: it jumps back to the setjmp in encodeJpeg or decodeJpeg, which then returns
// 1.
void jumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
}

}  // namespace

std::vector<unsigned char> encodeJpeg(const QImage& picture, int quality) {
    // RGB888 packs three bytes per pixel, which matches input_components = 3 and JCS_RGB, so each
    // Qt scanline can go to libjpeg as it is.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    JumpingErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // setjmp returns 0 when first called. It returns nonzero only after a libjpeg error has jumped
    // back here, and then whatever was set up is destroyed before the empty result returns.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows buffer itself; after jpeg_finish_compress, buffer and size
    // describe the whole JPEG, and this code frees the buffer with std::free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they must be set after it. The quality call comes
    // after the defaults; TRUE limits the quantisation tables to baseline values.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<unsigned char> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

QImage decodeJpeg(const std::vector<unsigned char>& jpeg) {
    jpeg_decompress_struct info{};
    JumpingErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    QImage picture;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Setting the colour space between reading the header and starting decompression makes every
    // output row three bytes per pixel, even for a greyscale JPEG.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The picture is sized only here, because output_width and output_height are known only after
    // jpeg_start_decompress.
    picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                     QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

}  // namespace muxtest
