// The position bar paints again only where its slider was and is: after any
// run of moves the screen shows what painting the whole bar shows.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <vector>

#include "shell/common/PositionScrollBar.h"

namespace {

// What the window shows now, from its backing store.
QImage shown(QWidget& window) {
    // Delivers the paint events the last call queued, so the grab shows the bar after its repaint
    // and not before it.
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// One step of a run: the range is set first and the value second, both inclusive, so a value can
// fall outside the previous range.
struct Move {
    int minimum;
    int maximum;
    int value;
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Move>)

class PositionScrollBarTest : public QObject {
    Q_OBJECT
private slots:
    void eachMoveLeavesTheWholeBarsPixels_data() {
        QTest::addColumn<std::vector<Move>>("moves");
        QTest::newRow("forward in steps") << std::vector<Move>{{0, 599, 37}, {0, 599, 74}, {0, 599, 111}, {0, 599, 500}};
        QTest::newRow("to the ends and back")
            << std::vector<Move>{{0, 599, 1}, {0, 599, 0}, {0, 599, 599}, {0, 599, 598}, {0, 599, 300}};
        // One-unit steps over a range of six thousand, so neighbouring values can share one slider
        // place and repaint nothing.
        QTest::newRow("steps too small to move the slider")
            << std::vector<Move>{{0, 5999, 100}, {0, 5999, 101}, {0, 5999, 102}, {0, 5999, 103}};
        // Ranges that change under an unchanged value, one with a nonzero minimum, and an empty
        // one where minimum, maximum and value are all zero.
        QTest::newRow("new ranges") << std::vector<Move>{{0, 599, 200}, {0, 2999, 200}, {1, 40, 1}, {0, 0, 0},
                                                          {0, 299, 150}};
    }

    void eachMoveLeavesTheWholeBarsPixels() {
        QFETCH(std::vector<Move>, moves);
        QWidget window;
        window.resize(520, 40);
        shell::PositionScrollBar bar(Qt::Horizontal, &window);
        bar.setGeometry(8, 12, 496, 16);
        bar.setRange(0, 599);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const Move& move : moves) {
            bar.setRange(move.minimum, move.maximum);
            bar.setValue(move.value);
            // Only what the bar chose to repaint after the move; update() then marks the whole
            // bar, so the two grabs match only when no old slider pixels were left behind.
            const QImage partly = shown(window);
            bar.update();
            const QImage whole = shown(window);
            QVERIFY2(partly == whole, qPrintable(QStringLiteral("at %1 of %2..%3").arg(move.value).arg(move.minimum).arg(move.maximum)));
        }
    }
};

QTEST_MAIN(PositionScrollBarTest)
#include "PositionScrollBarTest.moc"
