#include "export/stages/PictureTimeStamp.h"

#include <QFont>
#include <QPainter>

#include "storage/TimeTexts.h"

namespace exporting {
namespace {

// The face asked for at its smallest size comes out eight points high, 11
// pixels on a screen of 96 dots an inch.
constexpr int kTextPixels = 11;
const QColor kLight(242, 242, 234);

}  // namespace

std::string pictureTimeText(std::span<const uint8_t> record, int videoStandard) {
    return pictureRecordTimeText(record, videoStandard);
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
