// The recording lists draw their cells themselves, and must look exactly as
// their style sheet draws them: every list of the main form is grabbed with
// its own cells and again with the style's, pixel for pixel the same, for
// plain and selected rows, with and without the focus, with texts that fit
// and texts that are cut short, enabled and disabled, under the mouse.
#include <QApplication>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <vector>

#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/source/ListRows.h"
#include "shell/source/RecordingListModel.h"

namespace {

using shell::ListedRecording;
using shell::RecordingListModel;

constexpr int kPal = 2;
constexpr int kNarrowColumn = 70;  // cuts a time short

// Twelve rows on days 1 to 12: start seconds go up by four so no two start texts are alike, file
// sizes are multiples of three million starting at zero, and alarm channels cycle 1 to 8, events 0
// to 3.
std::vector<ListedRecording> someRows() {
    std::vector<ListedRecording> rows;
    for (uint8_t i = 0; i < 12; ++i) {
        const TRecTime start{.Year = 2011, .Day = uint8_t(1 + i), .Month = 9, .Minute = 5, .Hour = 10, .Type = 0,
                             .Second = uint8_t(i * 4)};
        const TRecTime end{.Year = 2011, .Day = uint8_t(1 + i), .Month = 9, .Minute = 7, .Hour = 10, .Type = 0,
                           .Second = 1};
        const TRecTime2000 start2000{.Year = 11, .Month = 9, .Day = uint8_t(1 + i), .Unused3 = 0, .Hour = 10,
                                     .Minute = 5, .Second = i, .Unused7 = 0};
        rows.push_back({.start = start,
                        .end = end,
                        .start2000 = start2000,
                        .end2000 = start2000,
                        .fileBytes = uint64_t(i) * 3'000'000,
                        .alarmChannel = uint8_t(1 + i % 8),
                        .alarmEvent = uint8_t(i % 4)});
    }
    return rows;
}

// The list as it is drawn, and as it is drawn with the style's cells.
std::pair<QImage, QImage> ownAndStyleCells(QTreeView* list) {
    // The view does not own its delegates: the list's own one is kept to be put back, and it must
    // be back before returning, since the style delegate is a local that dies with this call.
    QAbstractItemDelegate* own = list->itemDelegate();
    const QImage ownCells = list->grab().toImage();
    QStyledItemDelegate styleCells;
    list->setItemDelegate(&styleCells);
    // Same list, same size and state, only the delegate differs, so any pixel difference comes
    // from the cell drawing.
    const QImage reference = list->grab().toImage();
    list->setItemDelegate(own);
    return {ownCells, reference};
}

}  // namespace

class RecordingListLookTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings file and, when a list fails, the two images, kept by turning auto-removal
    // off.
    QTemporaryDir folder_;

private slots:
    void everyListDrawsItsCellsAsItsStyleSheetDoes() {
        QVERIFY(folder_.isValid());
        const QString settings = folder_.filePath(QStringLiteral("look.ini"));
        // Both settings locations name one file in the temporary folder.
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
        forms.marlet->show();
        // Focus is given only inside the active window; without this the check after setFocus
        // would fail.
        QApplication::setActiveWindow(forms.marlet.get());
        QCoreApplication::processEvents();

        for (const char* name : {"DisklstvwRec", "listView5802All", "listView5802Alarm", "lstvwRec"}) {
            auto* list = forms.marlet->findChild<QTreeView*>(QString::fromLatin1(name));
            QVERIFY2(list, name);
            list->show();
            list->resize(300, 200);
            auto* rows = qobject_cast<RecordingListModel*>(list->model());
            QVERIFY(rows);
            // Each list gets the same rows, so any difference comes from its own cells.
            rows->setRows(someRows(), kPal);
            // Row 2 stays selected in every state, so each grab has selected and plain rows side
            // by side.
            shell::selectRow(list, 2);

            struct State {
                const char* what;
                bool focus;
                bool narrow;
                bool enabled;
                bool hover = false;
            };
            // The states run in order on one list, so each one sets enabled and focus afresh; the
            // narrow column is put back after its grabs.
            for (const State state : {State{"plain", false, false, true}, State{"focus", true, false, true},
                                      State{"cut short", false, true, true}, State{"disabled", false, false, false},
                                      State{"under the mouse", false, false, true, true}}) {
                list->setEnabled(state.enabled);
                if (state.focus) {
                    list->setFocus();
                    // Puts the current index on the selected row, so its focus frame is part of
                    // the grab.
                    list->setCurrentIndex(rows->index(2, RecordingListModel::StartColumn));
                    QVERIFY(list->hasFocus());
                } else {
                    list->clearFocus();
                }
                // Puts the pointer over row 4, column 1, a row that is not selected.
                if (state.hover) QTest::mouseMove(list->viewport(), list->visualRect(rows->index(4, 1)).center());
                const int wide = list->columnWidth(RecordingListModel::StartColumn);
                if (state.narrow) list->setColumnWidth(RecordingListModel::StartColumn, kNarrowColumn);
                const auto [own, reference] = ownAndStyleCells(list);
                if (state.narrow) list->setColumnWidth(RecordingListModel::StartColumn, wide);
                // The images are written before the check so they survive a failure.
                if (own != reference) {
                    own.save(folder_.filePath(QStringLiteral("own.png")));
                    reference.save(folder_.filePath(QStringLiteral("style.png")));
                    folder_.setAutoRemove(false);
                }
                QVERIFY2(own == reference, qPrintable(QStringLiteral("%1, %2: the cells differ from the style's; see %3")
                                                          .arg(QLatin1String(name), QLatin1String(state.what),
                                                               folder_.path())));
            }
            list->setEnabled(true);
        }
    }
};

int main(int argc, char** argv) {
    // The shell's own application object must exist before createStartForms runs, so this main
    // stands in place of QTEST_MAIN.
    shell::QuillonApplication application(argc, argv);
    RecordingListLookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecordingListLookTest.moc"
