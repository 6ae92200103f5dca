/*
 * Wraps libjpeg so that its errors come back as return values instead of ending the process: each
 * job installs an error manager whose error_exit jumps back to a setjmp in the same function, and
 * whose message hook drops warnings. decode refuses an empty stream, runs decodeInto and clears
 * the picture on any error code. encode converts to RGB888, lets libjpeg write into a buffer it
 * allocates, copies that into a vector and frees it on every path.
 */
#include "display/JpegPicture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jerror.h>
#include <jpeglib.h>

namespace display {
namespace {

// base must stay the first member: info->err points at base, and jumpBack casts that pointer back
// to the whole ErrorJump to reach jump.
struct ErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own handler would end the process.
[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

// Replacing emit_message keeps warnings and trace messages from being printed; they never stop the
// decode.
void ignoreMessage(j_common_ptr, int) {}

// Worked in 64 bits so width x components x height cannot wrap; 720 x 576 x 3 is 1,244,160 bytes,
// well inside the limit, and a product exactly equal to it still passes.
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
    // setjmp returns nonzero when jumpBack fires from any libjpeg call below. A message code of 0
    // is turned into JERR_INPUT_EMPTY so that a failure is never reported as success.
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
    // The output size is worked out before jpeg_start_decompress, so the size check refuses a
    // frame before libjpeg allocates its buffers for it.
    jpeg_calc_output_dimensions(&info);
    // ERREXIT1 goes through error_exit, so this lands in the setjmp branch with JERR_IMAGE_TOO_BIG
    // as the code.
    if (!outputFits(info)) ERREXIT1(&info, JERR_IMAGE_TOO_BIG, JPEG_MAX_DIMENSION);
    jpeg_start_decompress(&info);
    picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    // A QImage that could not be allocated is reported like a libjpeg allocation failure, through
    // the same jump.
    if (picture.isNull()) ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

// Encodes into a buffer libjpeg allocates; the caller frees *bytes whatever
// the result. Returns false when libjpeg raised an error.
bool encodeInto(const QImage& rgb, int quality, unsigned char** bytes, unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = ignoreMessage;
    // The memory destination may already have allocated *bytes when the jump comes, which is why
    // encode frees it whatever the result.
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, bytes, size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but it only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPLE*>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// The conversion makes each row three bytes per pixel, matching input_components and JCS_RGB. A
// failed encode gives an empty vector, and the libjpeg buffer is freed either way.
std::vector<uint8_t> JpegPicture::encode(const QImage& picture, int quality) {
    if (picture.isNull()) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeInto(rgb, quality, &bytes, &size);
    std::vector<uint8_t> jpeg;
    if (encoded && bytes) jpeg.assign(bytes, bytes + size);
    std::free(bytes);
    return jpeg;
}

JpegDecoded JpegPicture::decode(std::span<const uint8_t> stream) {
    JpegDecoded decoded;
    if (stream.empty()) {
        decoded.errorCode = JERR_INPUT_EMPTY;
        return decoded;
    }
    decoded.errorCode = decodeInto(stream, decoded.picture);
    // An error can come after the picture was allocated, so a partly filled image is dropped.
    if (decoded.errorCode != 0) decoded.picture = QImage();
    return decoded;
}

}  // namespace display
