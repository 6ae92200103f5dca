/*
 * Draws the MPEG-4 view's last decoded frame from a bitmap file held in a byte stream.
 * drawMpeg4Frame first maps the size code to a frame size. It then checks that the stream holds a
 * 24-bit bitmap of exactly that size and wraps the pixel bytes as a QImage without copying them.
 * Next it picks the whole frame or one camera's quarter as the source rectangle and stretches it
 * bottom-up into the picture area. The wrapped image points into the stream, so the stream's bytes
 * must outlive it.
 */
#include "display/Mpeg4FrameView.h"

#include "storage/records/ByteReader.h"

namespace display {
namespace {

constexpr size_t kBitmapHeaderBytes = 54;
constexpr uint16_t kBitmapTag = 0x4D42;  // "BM"
constexpr uint16_t kBitsPerPixel = 24;

// Right and bottom are exclusive, while QRect's corner point is inclusive, hence the -1: ltrb(0,
// 2, 712, 480) is 712 wide and 478 high.
constexpr QRect ltrb(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool holdsBitmapOf(std::span<const uint8_t> stream, QSize frame) {
    const records::ByteReader r(stream);
    // The product is taken in 64 bits so a large frame cannot wrap; 720 x 576 needs 1,244,160
    // bytes. Rows carry no padding, which matches the stride of width * 3 used in wrapBmpStream.
    const uint64_t pixelBytes = uint64_t(frame.width()) * uint64_t(frame.height()) * 3;
    // Standard bitmap header fields: the tag at 0, the pixel data offset at 10, the width and
    // height at 18 and 22, and the bit count at 28. The pixel bytes must follow right after the
    // 54-byte header.
    return r.u16le(0) == kBitmapTag && r.u32le(10) == kBitmapHeaderBytes && r.s32le(18) == frame.width() &&
           r.s32le(22) == frame.height() && r.u16le(28) == kBitsPerPixel && r.has(kBitmapHeaderBytes, pixelBytes);
}

}  // namespace

// Codes 4, 6, 9 and 10 are the only ones with a frame; every other code gives none.
std::optional<QSize> mpeg4FrameSize(int sizeCode) {
    switch (sizeCode) {
        case 4: return QSize(720, 240);
        case 6: return QSize(720, 288);
        case 9: return QSize(720, 480);
        case 10: return QSize(720, 576);
        default: return std::nullopt;
    }
}

std::optional<QRect> mpeg4FrameSource(const Mpeg4FrameChoice& choice, QSize frame) {
    const int w = frame.width();
    const int h = frame.height();
    const int c = choice.selChannel;
    // The whole frame leaves out the top two rows and the right eight columns: 720 x 480 gives (0,
    // 2) to (712, 480).
    if (c == 0) return ltrb(0, 2, w - 8, h);
    if (c < 1 || c > 4) return std::nullopt;
    const int hw = w / 2;
    const int hh = h / 2;
    // Channels 1 and 2 take the upper half and 3 and 4 the lower. For channel 4 on 720 x 480 in
    // Disk mode, left = 360 and top = 240, giving ltrb(360, 240, 712, 478), a source 352 x 238.
    const int left = hw * ((c - 1) % 2);
    const int top = hh * ((c - 1) / 2);
    const int bottomRows = choice.quarters == Mpeg4Quarters::Disk ? 2 : 0;
    return ltrb(left, top, left + hw - 8, top + hh - bottomRows);
}

QImage wrapBmpStream(std::span<const uint8_t> stream, QSize frame) {
    if (frame.isEmpty() || !holdsBitmapOf(stream, frame)) return QImage();
    return QImage(stream.data() + kBitmapHeaderBytes, frame.width(), frame.height(), qsizetype(frame.width()) * 3,
                  QImage::Format_BGR888);
}

Mpeg4Drawn drawMpeg4Frame(PictureCanvas& canvas, std::span<const uint8_t> stream, const Mpeg4FrameChoice& choice,
                          const FormGeometry& form) {
    // The checks run in this order, so a bad size code or a missing bitmap reports Nothing even
    // when the channel also has no quarter.
    const std::optional<QSize> frame = mpeg4FrameSize(choice.sizeCode);
    if (!frame) return Mpeg4Drawn::Nothing;
    const QImage picture = wrapBmpStream(stream, *frame);
    if (picture.isNull()) return Mpeg4Drawn::Nothing;
    const std::optional<QRect> source = mpeg4FrameSource(choice, *frame);
    if (!source) return Mpeg4Drawn::NoPart;
    canvas.stretchDrawBottomUp(picture, *source, pictureArea(form));
    return Mpeg4Drawn::Frame;
}

}  // namespace display
