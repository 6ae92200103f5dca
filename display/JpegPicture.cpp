#include "display/JpegPicture.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace display {
namespace {

struct ErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own handler would end the process.
[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

void ignoreMessage(j_common_ptr, int) {}

bool outputFits(const jpeg_decompress_struct& info) {
    const uint64_t rowBytes = uint64_t(info.output_width) * uint64_t(info.output_components);
    return rowBytes * uint64_t(info.output_height) <= JpegPicture::kMaxOutputBytes;
}

// Decodes into picture, which the caller owns so that nothing with a
// destructor lives in this frame across the jump. Returns the error code.
int decodeInto(std::span<const uint8_t> stream, QImage& picture) {
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = ignoreMessage;
    if (setjmp(errors.jump) != 0) {
        const int code = errors.base.msg_code;
        jpeg_destroy_decompress(&info);
        return code != 0 ? code : JERR_INPUT_EMPTY;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    jpeg_calc_output_dimensions(&info);
    if (!outputFits(info)) ERREXIT1(&info, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
    jpeg_start_decompress(&info);
    picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (picture.isNull()) ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace

JpegDecoded JpegPicture::decode(std::span<const uint8_t> stream) {
    JpegDecoded decoded;
    if (stream.empty()) {
        decoded.errorCode = JERR_INPUT_EMPTY;
        return decoded;
    }
    decoded.errorCode = decodeInto(stream, decoded.picture);
    if (decoded.errorCode != 0) decoded.picture = QImage();
    return decoded;
}

}  // namespace display
