#include "shell/source/RecordingListDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace shell {
namespace {

// Texts kept shaped per column; a list of thousands of rows scrolled through starts again.
constexpr qsizetype kShapedTextsKept = 1024;

QString rgb(const QColor& colour) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

}  // namespace

QString recordingListStyleSheet(const RecordingListLook& look) {
    return QStringLiteral("QTreeView { background: %1; color: %2; }"
                          "QTreeView::item { border-right: 1px solid %3; border-bottom: 1px solid %3; }"
                          "QTreeView::item:selected { background: %4; color: %5; }"
                          "QHeaderView::section { background: %6; color: black;"
                          " border: 1px solid %7; padding: 1px 3px; }")
        .arg(rgb(look.background), rgb(look.text), rgb(look.grid), rgb(look.selectedBackground),
             rgb(look.selectedText), rgb(look.headerBackground), rgb(look.headerBorder));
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
const QStaticText& RecordingListDelegate::shaped(const QStyleOptionViewItem& cell, int room) const {
    const Qt::Alignment across = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
    ColumnTexts& column = columns_[cell.index.column()];
    if (column.room != room || column.alignment != across || column.font != cell.font ||
        column.texts.size() >= kShapedTextsKept) {
        column = ColumnTexts{.room = room, .alignment = across, .font = cell.font, .texts = {}};
    }
    auto found = column.texts.constFind(cell.text);
    if (found != column.texts.constEnd()) return *found;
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
    return *column.texts.insert(cell.text, staticText);
}

void RecordingListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QRect r = cell.rect;
    const bool selected = cell.state & QStyle::State_Selected;
    if (selected) painter->fillRect(r, look_.selectedBackground);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), look_.grid);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look_.grid);
    if (cell.text.isEmpty()) return;

    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : nullptr;
    const int margin = (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) : 0) + 1;
    const QRect textRect = r.adjusted(margin, 0, -1 - margin, -1);
    const QStaticText& shapedText = shaped(cell, textRect.width());
    const QSize lines(textRect.width(), int(shapedText.size().height()));
    const Qt::Alignment down = cell.displayAlignment & Qt::AlignVertical_Mask;
    const QRect placed = QStyle::alignedRect(cell.direction, down, lines, textRect);
    painter->setFont(cell.font);
    painter->setPen(selected ? look_.selectedText : look_.text);
    painter->drawStaticText(QPointF(textRect.x(), placed.top()), shapedText);
}

}  // namespace shell
