#include "shell/source/RecordingListDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace shell {
namespace {

// Cells kept drawn per column and selection: a few screenfuls of rows; a
// list of thousands scrolled through starts again.
constexpr qsizetype kCellsKept = 64;

QString rgb(const QColor& colour) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

}  // namespace

QString recordingListStyleSheet(const RecordingListLook& look) {
    return QStringLiteral(
               "QTreeView { background: %1; color: %2; }"
               "QTreeView::item { border-right: 1px solid %3; border-bottom: 1px solid %3; }"
               "QTreeView::item:selected { background: %4; color: %5; }"
               "QHeaderView::section { background: %6; color: black;"
               " border: 1px solid %7; padding: 1px 3px; }")
        .arg(rgb(look.background), rgb(look.text), rgb(look.grid), rgb(look.selectedBackground), rgb(look.selectedText),
             rgb(look.headerBackground), rgb(look.headerBorder));
}

RecordingListDelegate::RecordingListDelegate(const RecordingListLook& look, QObject* parent)
    : QStyledItemDelegate(parent), look_(look) {}

void RecordingListDelegate::setLook(const RecordingListLook& look) {
    look_ = look;
    columns_.clear();
}

// The cell's text laid out across the text room of its column as the style
// lays out a cell's line: cut short with the list's elision where it does
// not fit, aligned within the room, not placed by whole pixels.
QStaticText RecordingListDelegate::shaped(const QStyleOptionViewItem& cell, int room, Qt::Alignment across) {
    const QString text = cell.fontMetrics.horizontalAdvance(cell.text) <= room
                             ? cell.text
                             : cell.fontMetrics.elidedText(cell.text, cell.textElideMode, room);
    QTextOption option(across);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(cell.direction);
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    staticText.setTextOption(option);
    staticText.setTextWidth(room);
    staticText.prepare(QTransform(), cell.font);
    return staticText;
}

// The cell as the list shows it, drawn at the origin of `painter`'s device
// with the list's own background under a row that is not selected.
void RecordingListDelegate::drawCell(QPainter& painter, const QStyleOptionViewItem& cell, Qt::Alignment across) const {
    const QRect r(QPoint(0, 0), cell.rect.size());
    const bool selected = cell.state & QStyle::State_Selected;
    painter.fillRect(r, selected ? look_.selectedBackground : look_.background);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), look_.grid);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look_.grid);
    if (cell.text.isEmpty()) return;

    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : nullptr;
    const int margin = (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) : 0) + 1;
    const QRect textRect = r.adjusted(margin, 0, -1 - margin, -1);
    const QStaticText shapedText = shaped(cell, textRect.width(), across);
    const QSize lines(textRect.width(), int(shapedText.size().height()));
    const Qt::Alignment down = cell.displayAlignment & Qt::AlignVertical_Mask;
    const QRect placed = QStyle::alignedRect(cell.direction, down, lines, textRect);
    painter.setFont(cell.font);
    painter.setPen(selected ? look_.selectedText : look_.text);
    painter.drawStaticText(QPointF(textRect.x(), placed.top()), shapedText);
}

// A row click repaints two rows whose cells the list has shown before: each
// is drawn once and copied from then on.
const QPixmap& RecordingListDelegate::drawnCell(const QStyleOptionViewItem& cell, qreal pixelRatio) const {
    const Qt::Alignment across = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    ColumnCells& column = columns_[cell.index.column()];
    const size_t selected = (cell.state & QStyle::State_Selected) ? 1 : 0;
    if (column.size != cell.rect.size() || column.alignment != across || column.font != cell.font ||
        column.pixelRatio != pixelRatio || column.drawn[selected].size() >= kCellsKept) {
        column = ColumnCells{
            .size = cell.rect.size(), .alignment = across, .font = cell.font, .pixelRatio = pixelRatio, .drawn = {}};
    }
    QHash<QString, QPixmap>& cells = column.drawn[selected];
    auto found = cells.constFind(cell.text);
    if (found != cells.constEnd()) return *found;
    QPixmap pixmap(cell.rect.size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    {
        QPainter painter(&pixmap);
        drawCell(painter, cell, across);
    }
    return *cells.insert(cell.text, pixmap);
}

void RecordingListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.rect.isEmpty()) return;
    painter->drawPixmap(cell.rect.topLeft(), drawnCell(cell, painter->device()->devicePixelRatioF()));
}

}  // namespace shell
