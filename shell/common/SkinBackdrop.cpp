#include "shell/common/SkinBackdrop.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

namespace shell {
namespace {

constexpr int kTitleRowHeight = 28;
const QColor kFace(35, 39, 46);
const QColor kFrameLight(78, 86, 98);
const QColor kFrameDark(16, 18, 22);

}  // namespace

// Every part fills its whole rectangle, so Qt need not paint the form
// beneath it first.
SkinBackdrop::SkinBackdrop(QWidget* parent, const char* name, Part part) : SkinImage(parent, name), part_(part) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinBackdrop::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect r = rect();
    switch (part_) {
        case Part::Whole: {
            p.fillRect(r, kFace);
            // The controls on the face repaint small pieces of it; the title
            // row's text costs more than their fill, so it is laid out only
            // when the piece reaches it.
            if (event->rect().top() <= kTitleRowHeight) drawTitleRow(p);
            p.setPen(kFrameLight);
            p.drawLine(0, 0, 0, r.height());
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

void SkinBackdrop::drawTitleRow(QPainter& p) {
    const int width = rect().width();
    QLinearGradient title(0, 0, 0, kTitleRowHeight);
    title.setColorAt(0, QColor(214, 220, 229));
    title.setColorAt(1, QColor(168, 177, 190));
    p.fillRect(QRect(0, 0, width, kTitleRowHeight), title);
    p.setPen(kFrameDark);
    p.drawLine(0, kTitleRowHeight, width, kTitleRowHeight);
    p.setPen(kFrameLight);
    p.drawLine(0, 0, width, 0);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(18, 28, 64));
    p.drawText(QRect(10, 0, width / 2, kTitleRowHeight), Qt::AlignVCenter | Qt::AlignLeft, window()->windowTitle());
}

}  // namespace shell
