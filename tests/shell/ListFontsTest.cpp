// The recording lists ask for "Arial" and "MS Sans Serif" by name. With the
// fonts that scripts/setup installs, the longest time text of each list fits
// its time columns in the main form, so no time loses its seconds.
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <vector>

#include "shell/FontSubstitutes.h"
#include "shell/QuillonApplication.h"
#include "shell/source/RecordingListModel.h"
#include "shell/StartForms.h"

namespace {

using shell::ListedRecording;
using shell::RecordingListModel;

constexpr int kPal = 2;

// 28 December 2006, 23:59:59: every field two digits or more, in both packed forms.
constexpr TRecTime kLongestTime{
    .Year = 2006, .Day = 28, .Month = 12, .Minute = 59, .Hour = 23, .Type = 0, .Second = 59};
constexpr TRecTime2000 kLongestTime2000{
    .Year = 6, .Month = 12, .Day = 28, .Unused3 = 0, .Hour = 23, .Minute = 59, .Second = 59, .Unused7 = 0};

struct ListCase {
    const char* list;
    std::vector<int> timeColumns;
};

const ListCase kListCases[] = {
    {.list = "DisklstvwRec", .timeColumns = {RecordingListModel::StartColumn, RecordingListModel::EndColumn}},
    {.list = "listView5802All", .timeColumns = {RecordingListModel::StartColumn, RecordingListModel::EndColumn}},
    {.list = "listView5802Alarm", .timeColumns = {RecordingListModel::StartColumn}},
    {.list = "lstvwRec", .timeColumns = {RecordingListModel::StartColumn}},
};

// The width the view's style leaves a cell's text before it elides: the text
// rectangle it lays out for a text wider than the cell (the item's border
// taken off), less the margin it keeps on either side.
int roomForText(const QTreeView* list, const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = list->visualRect(index);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QString(list->columnWidth(index.column()), QLatin1Char('W'));
    option.displayAlignment = Qt::AlignCenter;
    option.index = index;
    option.widget = list;
    const QRect textRect = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return textRect.width() - 2 * margin;
}

}  // namespace

class ListFontsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

private slots:
    void theLongestTimeOfEveryListFitsItsColumns() {
        QVERIFY(folder_.isValid());
        const QString settings = folder_.filePath(QStringLiteral("fonts.ini"));
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
        forms.marlet->show();
        QCoreApplication::processEvents();

        for (const ListCase& c : kListCases) {
            auto* list = forms.marlet->findChild<QTreeView*>(QString::fromLatin1(c.list));
            QVERIFY2(list, c.list);
            const QString family = QFontInfo(list->font()).family();
            QVERIFY2(family == QLatin1String(shell::kArialMetricFamily),
                     qPrintable(QStringLiteral("%1 asks for \"%2\" and gets %3: the package fonts-liberation is "
                                               "missing (scripts/setup installs it)")
                                    .arg(QLatin1String(c.list), list->font().family(), family)));

            auto* rows = qobject_cast<RecordingListModel*>(list->model());
            QVERIFY(rows);
            rows->setRows({{.start = kLongestTime, .end = kLongestTime, .start2000 = kLongestTime2000,
                            .end2000 = kLongestTime2000}},
                          kPal);
            const QFontMetrics metrics(list->font());
            for (const int column : c.timeColumns) {
                const QModelIndex cell = rows->index(0, column);
                const QString text = cell.data().toString();
                QCOMPARE(text, QStringLiteral("28/12/2006  23:59:59"));
                const int room = roomForText(list, cell);
                QVERIFY2(metrics.horizontalAdvance(text) <= room,
                         qPrintable(QStringLiteral("%1, column %2: the time takes %3 pixels of %4 in %5; "
                                                   "fonts-liberation gives it room")
                                        .arg(QLatin1String(c.list))
                                        .arg(column)
                                        .arg(metrics.horizontalAdvance(text))
                                        .arg(room)
                                        .arg(family)));
            }
        }
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    ListFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListFontsTest.moc"
