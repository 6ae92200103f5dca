#include "shell/common/SkinBackdrop.h"

#include <QLinearGradient>
#include <QPainter>

namespace shell {
namespace {

constexpr int kTitleRowHeight = 28;
const QColor kFace(35, 39, 46);
const QColor kFrameLight(78, 86, 98);
const QColor kFrameDark(16, 18, 22);

}  // namespace

SkinBackdrop::SkinBackdrop(QWidget* parent, const char* name, Part part) : SkinImage(parent, name), part_(part) {}

void SkinBackdrop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    switch (part_) {
        case Part::Whole: {
            p.fillRect(r, kFace);
            QLinearGradient title(0, 0, 0, kTitleRowHeight);
            title.setColorAt(0, QColor(214, 220, 229));
            title.setColorAt(1, QColor(168, 177, 190));
            p.fillRect(QRect(0, 0, r.width(), kTitleRowHeight), title);
            p.setPen(kFrameDark);
            p.drawLine(0, kTitleRowHeight, r.width(), kTitleRowHeight);
            p.setPen(kFrameLight);
            p.drawLine(0, 0, r.width(), 0);
            p.drawLine(0, 0, 0, r.height());
            QFont font = p.font();
            font.setBold(true);
            font.setPixelSize(13);
            p.setFont(font);
            p.setPen(QColor(18, 28, 64));
            p.drawText(QRect(10, 0, r.width() / 2, kTitleRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       window()->windowTitle());
            break;
        }
        case Part::RightStrip:
        case Part::BottomStrip:
        case Part::Corner: {
            const bool vertical = part_ == Part::RightStrip;
            QLinearGradient edge(0, 0, vertical ? r.width() : 0, vertical ? 0 : r.height());
            edge.setColorAt(0, QColor(52, 58, 68));
            edge.setColorAt(1, kFrameDark);
            p.fillRect(r, edge);
            break;
        }
    }
}

}  // namespace shell
