#include "export/PictureTimeStamp.h"

#include <QFont>
#include <QPainter>

#include "storage/TimeTexts.h"
#include "storage/records/ByteReader.h"

namespace exporting {
namespace {

constexpr size_t kDateHalf = 12;
constexpr size_t kTimeHalf = 16;
// The face asked for at its smallest size comes out eight points high, 11
// pixels on a screen of 96 dots an inch.
constexpr int kTextPixels = 11;
const QColor kLight(242, 242, 234);

}  // namespace

std::string pictureTimeText(std::span<const uint8_t> record, int videoStandard) {
    const records::ByteReader reader(record);
    const auto date = reader.u32le(kDateHalf);
    const auto time = reader.u32le(kTimeHalf);
    if (!date || !time) return {};
    return FormatPictureTime(videoStandard, *date, *time);
}

void drawPictureTime(QImage& picture, const std::string& text) {
    if (text.empty()) return;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(kTextPixels);
    QPainter painter(&picture);
    painter.setFont(font);
    const QString shown = QString::fromStdString(text);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
    painter.setPen(Qt::black);
    painter.drawText(QRect(1, 2, 0, 0), flags, shown);
    painter.setPen(kLight);
    painter.drawText(QRect(0, 1, 0, 0), flags, shown);
}

}  // namespace exporting
