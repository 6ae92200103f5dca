// The cells of the recording lists, drawn as the lists' style sheet draws
// them (a grid line on the right and at the bottom, the selection in dark
// blue with white text), without the style sheet's per-cell layout. A row
// click repaints the two rows whose selection changed, and through the
// style sheet every cell of them cost as much again as its text.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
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
    // A column's texts are laid out once for its room: a row repaints with
    // the texts it showed before.
    struct ColumnTexts {
        int room = -1;
        Qt::Alignment alignment;
        QFont font;
        QHash<QString, QStaticText> texts;
    };
    const QStaticText& shaped(const QStyleOptionViewItem& cell, int room) const;

    RecordingListLook look_;
    mutable QHash<int, ColumnTexts> columns_;
};

}  // namespace shell
