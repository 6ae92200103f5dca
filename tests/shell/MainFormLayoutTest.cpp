// The main form's layout on a 1400 x 1000 offscreen screen: at every size the
// window rules make, with the list panel shown and shrunk, every visible
// control lies inside the window, none overlaps another (but for the stacks
// the form means), and none of the picture column reaches under the list
// panel; the filter captions; the window opens centred.
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "display/PictureArea.h"
#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"

namespace {

// Controls that lie over others by design: the skin's backdrop under
// everything, and the picture area with what floats over the picture.
bool backdrop(const QWidget* control) { return control->objectName().startsWith(QLatin1String("noxbk02_")); }

// The overlap check skips a pair only when both controls are in this list, so a floating control
// must still keep clear of every control outside it.
bool overPicture(const QWidget* control) {
    static const QStringList floating = {"Shape1", "MuxPopMenu", "speed", "Latitude", "Longitude",
                                         "iconStop", "iconLeft", "iconRight"};
    return floating.contains(control->objectName());
}

// One row of the size table: a name used only in failure messages, the steps that take a freshly
// shown form there, and whether `Window.ListPanelShrunk` must then be 1.
struct Size {
    const char* name;
    std::function<void(TMarlet&)> reach;
    bool shrunk;
};

// The toggle handler with no sender; a second call restores the panel, as the "shrink and restore"
// row relies on.
void shrinkPanel(TMarlet& m) { m.closeListClick(nullptr); }

// The table is built once; each row's steps run on a form just shown at its start size, so no row
// builds on the size another row left.
const std::vector<Size>& sizes() {
    static const std::vector<Size> table = {
        {.name = "823 at start", .reach = [](TMarlet&) {}, .shrunk = false},
        {.name = "523 shrunk from the start", .reach = shrinkPanel, .shrunk = true},
        {.name = "800 after shrink and restore",
         .reach = [](TMarlet& m) {
             // The toggle pair starts from a size other than the start size.
             m.resize(600, 500);
             shrinkPanel(m);
             shrinkPanel(m);
         },
         .shrunk = false},
        {.name = "740 after leaving maximized",
         .reach = [](TMarlet& m) {
             // Enters and leaves maximized with no event processing between the two clicks.
             m.MaximizeClick(nullptr);
             m.MaximizeClick(nullptr);
         },
         .shrunk = false},
        {.name = "740 shrunk",
         .reach = [](TMarlet& m) {
             // The same enter and leave of maximized, then a shrink once the window is normal
             // again.
             m.MaximizeClick(nullptr);
             m.MaximizeClick(nullptr);
             shrinkPanel(m);
         },
         .shrunk = true},
        {.name = "678 minimum", .reach = [](TMarlet& m) { m.resize(1, 1); }, .shrunk = false},
        {.name = "500 minimum shrunk",
         .reach = [](TMarlet& m) {
             // The shrink comes before the resize because the shrunk minimum is smaller than the
             // normal one. `resize(1, 1)` is clamped up to whichever minimum is in force.
             shrinkPanel(m);
             m.resize(1, 1);
         },
         .shrunk = true},
        {.name = "maximized", .reach = [](TMarlet& m) { m.MaximizeClick(nullptr); }, .shrunk = false},
        {.name = "maximized shrunk",
         .reach = [](TMarlet& m) {
             // The toggle while maximized keeps the maximized size, so this row checks the shrunk
             // layout at full screen.
             m.MaximizeClick(nullptr);
             shrinkPanel(m);
         },
         .shrunk = true},
    };
    return table;
}

// Only visible direct children that are not windows of their own, minus the skin backdrop.
// Controls hidden by the current mode or panel state are left out, so they cannot count as
// overlaps.
QList<QWidget*> visibleControls(TMarlet& m) {
    QList<QWidget*> controls;
    for (QWidget* child : m.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() && !backdrop(child)) controls << child;
    }
    return controls;
}

}  // namespace

class MainFormLayoutTest : public QObject {
    Q_OBJECT

private:
    // Each shown form gets its own settings file in this folder, counted by `forms_`. The settings
    // one form writes at its shutdown never reach the next form.
    QTemporaryDir folder_;
    int forms_ = 0;

    shell::StartForms shownForms() {
        // The counter goes up once per call, giving layout0.ini, layout1.ini and so on.
        const QString path = folder_.filePath(QStringLiteral("layout%1.ini").arg(forms_++));
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{path, path});
        forms.marlet->show();
        // Lets the show and the first layout be handled before any geometry is read.
        QCoreApplication::processEvents();
        return forms;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // The centring arithmetic and the size rows expect exactly this available geometry, so a
        // different offscreen screen stops the run here.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1400, 1000));
    }

    void noControlsOverlapAtAnySizeTheRulesMake() {
        for (const Size& size : sizes()) {
            // A fresh form for every row, so each row's steps start from the opening size.
            shell::StartForms forms = shownForms();
            TMarlet& m = *forms.marlet;
            size.reach(m);
            // Lets resize events queued by the row's steps be handled before the layout is
            // checked.
            QCoreApplication::processEvents();
            QCOMPARE(m.Window.ListPanelShrunk == 1, size.shrunk);
            // Direct children report geometry in the form's own coordinates, so the form's rect is
            // the frame they must lie in.
            const QRect client = m.rect();
            const QList<QWidget*> controls = visibleControls(m);
            for (QWidget* control : controls) {
                const QString where = QStringLiteral("%1: %2").arg(size.name, control->objectName());
                QVERIFY2(client.contains(control->geometry()), qPrintable(where + " outside the window"));
                // A control counts as in the picture column when it starts left of the panel
                // toggle and at or below its top. Its right edge must then stay strictly left of
                // the toggle: with the toggle at x 487, a control at x 17 may be at most 470 wide
                // (right() 486).
                const bool pictureColumn =
                    control->x() < m.btn_closeList->x() && control->y() >= m.btn_closeList->y();
                if (pictureColumn) {
                    QVERIFY2(control->geometry().right() < m.btn_closeList->x(),
                             qPrintable(where + " reaches under the list panel"));
                }
            }
            // Each unordered pair is checked once because j starts after i; n controls give
            // n(n-1)/2 checks.
            for (qsizetype i = 0; i < controls.size(); ++i) {
                for (qsizetype j = i + 1; j < controls.size(); ++j) {
                    QWidget* a = controls[i];
                    QWidget* b = controls[j];
                    if (overPicture(a) && overPicture(b)) continue;
                    // `QRect::intersects` needs a shared area, so controls whose edges only touch
                    // pass.
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(QStringLiteral("%1: %2 overlaps %3")
                                            .arg(size.name, a->objectName(), b->objectName())));
                }
            }
        }
    }

    // The picture control and its black cover lie exactly on the rectangle the
    // views draw into, and the GPS labels that float over the picture inside it.
    void thePictureControlIsThePictureAreaTheViewsDrawInto() {
        for (const Size& size : sizes()) {
            shell::StartForms forms = shownForms();
            TMarlet& m = *forms.marlet;
            size.reach(m);
            QCoreApplication::processEvents();
            const QRect area =
                display::pictureArea({.width = m.width() - m.Window.SidePanelWidth, .height = m.height()});
            // Both the picture control and its cover must equal that area exactly, not merely lie
            // within it.
            QVERIFY2(m.MuxPopMenu->geometry() == area, size.name);
            QVERIFY2(m.Shape1->geometry() == area, size.name);
            for (const QWidget* label : std::initializer_list<const QWidget*>{m.speed, m.Latitude, m.Longitude}) {
                QVERIFY2(area.contains(label->geometry()),
                         qPrintable(QStringLiteral("%1: %2").arg(size.name, label->objectName())));
            }
        }
    }

    // The play state can grow to its longest text without leaving its place.
    void theLongestPlayStateFitsItsLabel() {
        shell::StartForms forms = shownForms();
        TMarlet& m = *forms.marlet;
        // The resize is clamped to the minimum size, the narrowest the label gets.
        m.resize(1, 1);
        const QFontMetrics metrics(m.lblStatus->font());
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("PLAY - 1/32x")) <= m.lblStatus->width());
    }

    // The picture time, in the font the view set-up gives the label, is seen whole.
    void theLongestPictureTimeFitsItsLabel() {
        shell::StartForms forms = shownForms();
        TMarlet& m = *forms.marlet;
        // One form is used for both passes: first with the panel shown, then shrunk in place, with
        // no event processing between.
        for (const bool shrunk : {false, true}) {
            if (shrunk) m.closeListClick(nullptr);
            const QFontMetrics metrics(m.lblPicTime->font());
            // The failure text gives both widths and the font family, so a substituted font can be
            // told from a layout change.
            QVERIFY2(metrics.horizontalAdvance(QStringLiteral("28/12/2006  23:59:59")) <= m.lblPicTime->width(),
                     qPrintable(QStringLiteral("%1 px of text in %2 px (%3)")
                                    .arg(metrics.horizontalAdvance(QStringLiteral("28/12/2006  23:59:59")))
                                    .arg(m.lblPicTime->width())
                                    .arg(m.lblPicTime->font().family())));
        }
    }

    void bothFiltersShowTheirTypesInTwoColumns() {
        shell::StartForms forms = shownForms();
        TMarlet& m = *forms.marlet;
        const QStringList disk = {"All", "Manual", "Alarm / Motion", "Rec in", "Timer"};
        // The two filters differ only in their last caption.
        const QStringList file = {"All", "Manual", "Alarm / Motion", "Rec in", "Time"};
        for (const auto& [group, captions] : {std::pair{m.rgDiskRecType, disk}, std::pair{m.rgRecType, file}}) {
            // The group is shown explicitly because the form's current mode may keep one of the
            // two hidden.
            group->show();
            QCoreApplication::processEvents();
            QCOMPARE(group->count(), int(captions.size()));
            for (int i = 0; i < group->count(); ++i) {
                QCOMPARE(group->button(i)->text(), captions[i]);
                QVERIFY(group->button(i)->font().bold());
            }
            // Buttons 0 and 1 share a row, and button 2 starts the next row under button 0, so the
            // captions fill two columns row by row.
            QCOMPARE(group->button(1)->y(), group->button(0)->y());
            QVERIFY(group->button(1)->x() > group->button(0)->x());
            QCOMPARE(group->button(2)->x(), group->button(0)->x());
            QVERIFY(group->button(2)->y() > group->button(0)->y());
        }
    }

    void theWindowOpensCentredOnTheScreen() {
        shell::StartForms forms = shownForms();
        QCOMPARE(forms.marlet->size(), QSize(823, 558));
        // The expected position is ((1400 − 823) / 2, (1000 − 558) / 2) = (288, 221).
        QCOMPARE(forms.marlet->pos(), QPoint((1400 - 823) / 2, (1000 - 558) / 2));
    }

    void theSnapshotButtonSaysWhatItDoes() {
        shell::StartForms forms = shownForms();
        // The comparison is exact, so the trailing space is part of the expected tooltip.
        QCOMPARE(forms.marlet->btnShot->toolTip(), QStringLiteral("Save a single picture "));
    }
};

int main(int argc, char** argv) {
    // The application object is built before the test object and outlives every form the tests
    // create.
    shell::QuillonApplication application(argc, argv);
    MainFormLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormLayoutTest.moc"
