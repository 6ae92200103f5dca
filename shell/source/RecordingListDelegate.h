// The cells of the recording lists, drawn as the lists' style sheet draws
// them (a grid line on the right and at the bottom, the selection in dark
// blue with white text), without the style sheet's per-cell layout, and
// each cell once: a row click repaints the two rows whose selection
// changed, cells the list has shown before, and through the style sheet
// every cell of them cost as much again as its text.
#pragma once

#include <array>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QStyledItemDelegate>

namespace shell {

struct RecordingListLook {
    QColor background;
    QColor text;
    QColor selectedBackground;
    QColor selectedText;
    QColor grid;
    QColor headerBackground;
    QColor headerBorder;
};

// The style sheet of a list with that look: what the delegate does not draw
// (the list's background, the header) and what the delegate's cells match.
QString recordingListStyleSheet(const RecordingListLook& look);

class RecordingListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RecordingListDelegate(const RecordingListLook& look, QObject* parent);
    void setLook(const RecordingListLook& look);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A column's cells, drawn for its size, alignment and font, by their
    // text; the first not selected, the second selected.
    struct ColumnCells {
        QSize size;
        Qt::Alignment alignment;
        QFont font;
        qreal pixelRatio = 0;
        std::array<QHash<QString, QPixmap>, 2> drawn;
    };
    static QStaticText shaped(const QStyleOptionViewItem& cell, int room, Qt::Alignment across);
    void drawCell(QPainter& painter, const QStyleOptionViewItem& cell, Qt::Alignment across) const;
    const QPixmap& drawnCell(const QStyleOptionViewItem& cell, qreal pixelRatio) const;

    RecordingListLook look_;
    mutable QHash<int, ColumnCells> columns_;
};

}  // namespace shell
