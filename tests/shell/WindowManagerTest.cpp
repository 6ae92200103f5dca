// The main window under a real window manager (openbox on an X server of
// the test's own): every toggle of its state, of the list panel and every
// size the window system gives settles where it should, leaving maximized
// gives back the window's place and size, a held Enter toggles the window
// once, and a row click with the export dialog leaves the window where it
// was, the dialog over its middle with no frame of the window manager's. What the window system does with the window is
// watched in the X events Qt receives for it; a move of a window of the
// test's own, which the window manager answers after every request sent
// before it, is the round trip that tells the window has settled.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "shell/QuillonApplication.h"
#include "shell/WindowRules.h"
#include "shell/common/SkinImage.h"
#include "shell/export/ExportDialogLayout.h"
#include "shell/export/TExport.h"
#include "shell/source/ListRows.h"
#include "tests/shell/FormOnMedia.h"
#include "tests/shell/HeldKey.h"
#include "tests/shell/PrivateDisplay.h"
#include "tools/mediawriter/DefaultDiskWriter.h"

namespace {

constexpr int kPatienceMs = 60000;
const QSize kScreen(1600, 1000);

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atomNamed(const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection(), 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection(), cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// What the window system did with the main window, as the X events Qt
// reads for it tell: each size it gave (ConfigureNotify) and each change of
// its state property. The test's own window answers its moves.
class WindowEvents final : public QAbstractNativeEventFilter {
public:
    struct Event {
        std::optional<QSize> size;  // a ConfigureNotify; none: a change of _NET_WM_STATE
    };

    WindowEvents(xcb_window_t watched, xcb_window_t own) : watched_(watched), own_(own), state_(atomNamed("_NET_WM_STATE")) {
        qApp->installNativeEventFilter(this);
    }
    ~WindowEvents() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
            if (configure->window == watched_) events.push_back({QSize(configure->width, configure->height)});
            if (configure->window == own_) ownX = configure->x;
        } else if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
            if (property->window == watched_ && property->atom == state_) events.push_back({std::nullopt});
        }
        return false;
    }

    // The sizes given since event number `from`.
    std::vector<QSize> sizesSince(size_t from) const {
        std::vector<QSize> sizes;
        for (size_t i = from; i < events.size(); ++i) {
            if (events[i].size) sizes.push_back(*events[i].size);
        }
        return sizes;
    }

    std::vector<Event> events;
    int ownX = -1;

private:
    xcb_window_t watched_;
    xcb_window_t own_;
    xcb_atom_t state_;
};

// A small window of the test's own that the window manager manages; moving
// it is a request on Qt's own connection, so the window manager answers it
// after every request the form sent before.
class RoundTrip {
public:
    RoundTrip() : window_(xcb_generate_id(connection())) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection())).data;
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(connection(), XCB_COPY_FROM_PARENT, window_, screen->root, x_, kScreen.height() - 20, 10,
                          10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        // It takes no input, so the window manager leaves the focus where it
        // is, and has no frame, so that where it is asked to go is where it is.
        const uint32_t hints[9] = {1, 0};  // flags: InputHint; input: false
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            9, hints);
        const xcb_atom_t motif = atomNamed("_MOTIF_WM_HINTS");
        const uint32_t noDecorations[5] = {2, 0, 0, 0, 0};  // flags: decorations; decorations: none
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window_, motif, motif, 32, 5, noDecorations);
        xcb_map_window(connection(), window_);
        xcb_flush(connection());
    }
    ~RoundTrip() {
        xcb_destroy_window(connection(), window_);
        xcb_flush(connection());
    }
    RoundTrip(const RoundTrip&) = delete;
    RoundTrip& operator=(const RoundTrip&) = delete;

    xcb_window_t window() const { return window_; }

    // Moves the window and waits until the window manager has moved it.
    bool run(const WindowEvents& events) {
        x_ = x_ == kLeft ? kLeft + 1 : kLeft;
        const uint32_t x = uint32_t(x_);
        xcb_configure_window(connection(), window_, XCB_CONFIG_WINDOW_X, &x);
        xcb_flush(connection());
        return QTest::qWaitFor([&] { return events.ownX == x_; }, kPatienceMs);
    }

private:
    static constexpr int kLeft = 1500;
    xcb_window_t window_;
    int x_ = kLeft;
};

constexpr int kNtscRow = 3;

// A default-format disk of three PAL recordings of a few pictures each and,
// in row 3, an NTSC one.
QString writeDisk(const shell_test::FormOnMedia& media) {
    const QString image = media.path(QStringLiteral("disk.img"));
    mediawriter::DefaultDiskWriter disk(image.toStdString());
    for (uint8_t hour : {9, 10, 11, 12}) {
        mediawriter::Recording recording;
        recording.start = {2006, 7, 3, 0, hour, 0, 0};  // Year, Day, Month, Minute, Hour, type, Second
        recording.pictures = 6;
        recording.fps = 2;
        if (hour == 12) recording.height = 240;
        disk.area1().addRecording(recording);
    }
    disk.finish();
    return image;
}

// Where a window is on the screen and how large, as the X server has it:
// the window's own area, without any frame the window manager put round it.
QRect placeOnScreen(xcb_window_t window) {
    xcb_connection_t* c = connection();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry) return {};
    const xcb_window_t root = geometry->root;
    const QSize size(geometry->width, geometry->height);
    free(geometry);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    if (!at) return {};
    const QRect place(QPoint(at->dst_x, at->dst_y), size);
    free(at);
    return place;
}

// The frame the window manager drew round a window: its left, right, top and bottom widths.
std::vector<uint32_t> frameExtents(xcb_window_t window) {
    const xcb_atom_t extents = atomNamed("_NET_FRAME_EXTENTS");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::vector<uint32_t> widths;
    if (reply && xcb_get_property_value_length(reply) == 16) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        widths.assign(values, values + 4);
    }
    free(reply);
    return widths;
}

void clickRow(QTreeView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 2)).center());
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    QString image_;

    // The form on show, with the watch of its window and the round trip.
    struct Shown {
        shell::StartForms forms;
        std::unique_ptr<RoundTrip> trip;
        std::unique_ptr<WindowEvents> events;
        TMarlet& form() { return *forms.marlet; }
    };

    std::unique_ptr<Shown> show() {
        auto shown = std::make_unique<Shown>();
        shown->forms = media_.start(image_);
        if (!QTest::qWaitForWindowExposed(shown->forms.marlet.get(), kPatienceMs)) return nullptr;
        shown->trip = std::make_unique<RoundTrip>();
        shown->events = std::make_unique<WindowEvents>(xcb_window_t(shown->form().winId()), shown->trip->window());
        return shown;
    }

    // Two round trips through the window manager after a first: nothing the
    // window system did with the window comes between them, so nothing
    // answers anything any more.
    static bool settled(Shown& shown) {
        if (!shown.trip->run(*shown.events)) return false;
        const size_t seen = shown.events->events.size();
        return shown.trip->run(*shown.events) && shown.trip->run(*shown.events) &&
               shown.events->events.size() == seen;
    }

    // The controls stand where the layout puts them for the window's size:
    // the size grip two pixels in from its bottom right corner.
    static bool laidOutForItsSize(const TMarlet& m) {
        const QRect grip = m.Image1->geometry();
        return grip.right() == m.width() - 3 && grip.bottom() == m.height() - 3;
    }

    static bool reaches(TMarlet& m, QSize size, bool maximized) {
        return QTest::qWaitFor(
            [&] { return m.size() == size && bool(m.windowState() & Qt::WindowMaximized) == maximized; }, kPatienceMs);
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
        image_ = writeDisk(media_);
        QCOMPARE(QGuiApplication::primaryScreen()->size(), kScreen);
    }

    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    // Maximizing and leaving it, and the list panel both ways in each
    // state: every toggle ends at its size and state in no more steps than
    // the window manager's own and one of the form's, and settles there.
    void eachToggleSettlesWhereItShould() {
        const std::unique_ptr<Shown> shown = show();
        QVERIFY(shown);
        TMarlet& m = shown->form();
        QVERIFY(settled(*shown));
        const QSize normal = m.size();
        QCOMPARE(normal, QSize(823, 558));
        struct Toggle {
            const char* name;
            shell::SkinImage* control;
            QSize size;
            bool maximized;
            // Sizes the window may pass on its way: the window manager's own
            // (the size it restores before the form's), besides the end.
            std::vector<QSize> passing = {};
        };
        const Toggle toggles[] = {
            {.name = "maximize", .control = m.Maximize, .size = kScreen, .maximized = true},
            {.name = "shrink maximized", .control = m.btn_closeList, .size = kScreen, .maximized = true},
            {.name = "restore the panel maximized", .control = m.btn_closeList, .size = kScreen, .maximized = true},
            {.name = "leave maximized", .control = m.Maximize, .size = normal, .maximized = false},
            {.name = "shrink", .control = m.btn_closeList, .size = QSize(500, 540), .maximized = false},
            {.name = "restore the panel", .control = m.btn_closeList, .size = QSize(800, 540), .maximized = false},
        };
        for (const Toggle& toggle : toggles) {
            const size_t from = shown->events->events.size();
            QTest::mouseClick(toggle.control, Qt::LeftButton);
            QVERIFY2(reaches(m, toggle.size, toggle.maximized), toggle.name);
            QVERIFY2(settled(*shown), toggle.name);
            QCOMPARE(m.size(), toggle.size);
            QVERIFY2(laidOutForItsSize(m), toggle.name);
            for (const QSize& size : shown->events->sizesSince(from)) {
                const bool expected = size == toggle.size || std::find(toggle.passing.begin(), toggle.passing.end(),
                                                                       size) != toggle.passing.end();
                QVERIFY2(expected, qPrintable(QStringLiteral("%1: %2 x %3 on the way")
                                                  .arg(QLatin1String(toggle.name))
                                                  .arg(size.width())
                                                  .arg(size.height())));
            }
        }

        // A size below the minimum, asked of the window manager by another
        // client: the window ends at the minimum and stays there.
        const uint32_t small[] = {600, 300};
        xcb_configure_window(connection(), xcb_window_t(m.winId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             small);
        xcb_flush(connection());
        QVERIFY(reaches(m, QSize(678, 406), false));
        QVERIFY(settled(*shown));
        QCOMPARE(m.size(), QSize(678, 406));
    }

    // Enter on the list toggles the window; held down, its repeats do not
    // toggle it again. X repeats a held key as a release and a press of the
    // same moment; the toolkit marks the press as a repeat only when it finds
    // it queued behind the release, which a busy window misses.
    void aHeldEnterTogglesTheWindowOnce_data() {
        QTest::addColumn<bool>("marked");
        QTest::newRow("repeats the toolkit marks") << true;
        QTest::newRow("repeats it misses") << false;
    }
    void aHeldEnterTogglesTheWindowOnce() {
        QFETCH(bool, marked);
        const std::unique_ptr<Shown> shown = show();
        QVERIFY(shown);
        TMarlet& m = shown->form();
        clickRow(m.DisklstvwRec, 1);
        QVERIFY(settled(*shown));
        shell_test::holdKey(m.DisklstvwRec, Qt::Key_Return, marked);
        QVERIFY(reaches(m, kScreen, true));
        QVERIFY(settled(*shown));
        QVERIFY(m.windowState() & Qt::WindowMaximized);
        QCOMPARE(m.Window.WindowNormal, 0);
    }

    // Maximizing and leaving it again by the title row's button: the window
    // is back where it was, at the size it had, wherever the operator had
    // put it.
    void leavingMaximizedGivesBackThePlaceAndSize() {
        const std::unique_ptr<Shown> shown = show();
        QVERIFY(shown);
        TMarlet& m = shown->form();
        QVERIFY(settled(*shown));
        m.move(388, 221);
        QVERIFY(QTest::qWaitFor([&] { return placeOnScreen(xcb_window_t(m.winId())).topLeft() == QPoint(388, 221); },
                                kPatienceMs));
        QVERIFY(settled(*shown));
        const QRect before = placeOnScreen(xcb_window_t(m.winId()));
        QCOMPARE(before, QRect(388, 221, 823, 558));
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(m.Maximize, Qt::LeftButton);
            QVERIFY(reaches(m, kScreen, true));
            QVERIFY(settled(*shown));
            QTest::mouseClick(m.Maximize, Qt::LeftButton);
            QVERIFY(reaches(m, before.size(), false));
            QVERIFY(settled(*shown));
            QCOMPARE(placeOnScreen(xcb_window_t(m.winId())), before);
            QCOMPARE(m.geometry(), before);
            QVERIFY(laidOutForItsSize(m));
        }
    }

    // A row click and then Export, with the window normal and maximized: the
    // export dialog opens over the middle of the window with its own title
    // row alone, and the window stays where it is. A row of the standard on
    // show asks the window system for nothing; one of the other standard
    // for the height that follows the width, the window keeping its place.
    void aRowClickAndExportLeaveTheWindowAsItIs_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("row");
        QTest::newRow("normal") << false << 2;
        QTest::newRow("maximized") << true << 2;
        QTest::newRow("normal, an NTSC row") << false << kNtscRow;
        QTest::newRow("maximized, an NTSC row") << true << kNtscRow;
    }
    void aRowClickAndExportLeaveTheWindowAsItIs() {
        QFETCH(bool, maximized);
        QFETCH(int, row);
        const std::unique_ptr<Shown> shown = show();
        QVERIFY(shown);
        TMarlet& m = shown->form();
        if (maximized) {
            QTest::mouseClick(m.Maximize, Qt::LeftButton);
            QVERIFY(reaches(m, kScreen, true));
        }
        QVERIFY(settled(*shown));
        const QRect before = placeOnScreen(xcb_window_t(m.winId()));
        size_t from = shown->events->events.size();
        clickRow(m.DisklstvwRec, row);
        QVERIFY(settled(*shown));
        if (row == kNtscRow && !maximized) {
            // (823 - 300) x 2 / 3 + 140.
            QVERIFY(reaches(m, QSize(before.width(), 488), false));
            QVERIFY(settled(*shown));
            from = shown->events->events.size();
        }
        const QRect place = placeOnScreen(xcb_window_t(m.winId()));
        QCOMPARE(place.topLeft(), before.topLeft());
        QCOMPARE(place.width(), before.width());

        bool opened = false;
        QRect dialogPlace;
        std::vector<uint32_t> dialogFrame;
        QPointer<TExport> seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TExport*>(QApplication::activeModalWidget());
            if (!dialog || dialog == seen || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
            seen = dialog;
            opened = settled(*shown);
            dialogPlace = placeOnScreen(xcb_window_t(dialog->winId()));
            dialogFrame = frameExtents(xcb_window_t(dialog->winId()));
            dialog->close();
        });
        watch.start(10);
        QTest::mouseClick(m.btnExport, Qt::LeftButton);
        watch.stop();
        QVERIFY(opened);
        QVERIFY(settled(*shown));
        QCOMPARE(placeOnScreen(xcb_window_t(m.winId())), place);
        QCOMPARE(bool(m.windowState() & Qt::WindowMaximized), maximized);
        QVERIFY(shown->events->sizesSince(from).empty());
        // Its middle over the window's, a pixel either way for odd sizes, and no frame round it.
        QCOMPARE(dialogPlace.size(), shell::kExportDialogSize);
        QVERIFY2((dialogPlace.center() - place.center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("the dialog at %1, %2").arg(dialogPlace.x()).arg(dialogPlace.y())));
        QVERIFY(std::all_of(dialogFrame.begin(), dialogFrame.end(), [](uint32_t width) { return width == 0; }));
    }
};

// The X server and its window manager come up before the application,
// which shows its windows there.
int main(int argc, char** argv) {
    const shell_test::PrivateDisplay display(shell_test::PrivateDisplay::WindowManager::Openbox, kScreen);
    if (display.name().isEmpty()) {
        std::fprintf(stderr, "Xvfb with openbox did not come up.\n");
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    shell::QuillonApplication application(argc, argv);
    WindowManagerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowManagerTest.moc"
