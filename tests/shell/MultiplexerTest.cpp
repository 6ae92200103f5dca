// The multiplexer menu and the multiplexed view in the main form on the
// offscreen platform: every entry with its caption and type, one checked, one
// row selection shown again; when the row selections let the menu be seen
// and a right press opens it; and the sample's nine-camera recording taken
// apart, on a disk in a composed split and in a recording file cell by cell.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <optional>

#include "shell/QuillonApplication.h"
#include "shell/SaveFileDialog.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/export/TExport.h"
#include "storage/TimeTexts.h"
#include "shell/source/ListRows.h"
#include "tests/shell/FormOnMedia.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/MultiplexedPicture.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mediawriter/WideDiskWriter.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

using mediawriter::Recording;

// One menu entry: the handler name, the caption and the type it sets. Several entries share a type
// (2 and 3 recur), so the checked entry is identified by its action, not by its type.
struct EntryCase {
    const char* handler;
    const char* caption;
    uint32_t muxType;
};

// The menu as the recorder software lists it.
constexpr EntryCase kEntries[] = {
    {"OffClick", "Off", 0},
    {"Zumra8832Click", "ZUMRA 4Ch", 1},
    {"Zumra8835Click", "ZUMRA 9Ch", 2},
    {"Zumra8837Click", "ZUMRA 16Ch", 3},
    {"ATVDPX9NClick", "ATV DPX9 NTSC", 6},
    {"ATVDPX16NClick", "ATV DPX16 NTSC", 7},
    {"ATVDPX9PClick", "ATV DPX9 PAL", 8},
    {"ATVDPX16PClick", "ATV DPX16 PAL", 9},
    {"ATVTALON4NClick", "ATV TALON4 NTSC", 21},
    {"AVE4Click", "AVE 4CH", 13},
    {"AVE9Click", "AVE 9CH", 2},
    {"AVE16Click", "AVE 16CH", 3},
    {"DM9Click", "DM sprite 9CH", 11},
    {"DM16Click", "DM sprite 16CH", 12},
    {"DYNACOLORDUP9Click", "DYNACOLOR DUP9", 22},
    {"DYNACOLORDUP16Click", "DYNACOLOR DUP16", 23},
    {"DYNACOLORTRIP16Click", "DYNACOLOR TRIP16", 24},
    {"DYNACOLORD9Click", "DYNACOLOR D9", 22},
    {"DYNACOLORD16Click", "DYNACOLOR D16", 23},
    {"DYNACOLORT16Click", "DYNACOLOR T16", 24},
    {"HISHARPD72Click", "HISHARP DX72", 29},
    {"IBT4Click", "IBT CX904", 1},
    {"IBT16Click", "IBT CX916", 3},
    {"KALATELCBR16EZClick", "KALATEL CBR-16eZ", 25},
    {"KOBI4Click", "KOBI K69C4", 1},
    {"KOBI9Click", "KOBI K69C9", 2},
    {"KOBI16Click", "KOBI K69C16", 3},
    {"PelcoDup9Click", "Pelco Duplex 9CH", 15},
    {"PelcoDup16Click", "Pelco Duplex 16CH", 16},
    {"PhilipsLTC2642Click", "Philips LTC2642 9CH", 14},
    {"ROBOTClick", "ROBOT MV99p", 10},
    {"ROBOT96Click", "ROBOT MV96p", 5},
    {"ROBOT16Click", "ROBOT MV16e", 5},
    {"Santec4Click", "Santec 4CH", 1},
    {"Santec9Click", "Santec 9CH", 2},
    {"Santec16Click", "Santec 16CH", 3},
    {"SANYOCD163Click", "SANYO CD163", 17},
    {"SENSORMATICClick", "Sensormatic RV2216", 5},
    {"TOSHIBAClick", "TOSHIBA JK-MX16", 4},
    {"Vantage4Click", "Vantage VDX04", 28},
    {"Vantage9Click", "Vantage VDX09", 2},
    {"Vantage16Click", "Vantage VDX16", 3},
    {"VCMT8009Click", "VCMT8009", 26},
    {"VCMT8016Click", "VCMT8016", 27},
    {"VideoLine4Click", "Videoline 4Ch", 13},
    {"VideoLine9Click", "Videoline 9Ch", 2},
    {"VideoLine16Click", "Videoline 16Ch", 3},
    {"VT04BClick", "VT04B", 1},
    {"VT04CClick", "VT04C", 1},
};

// Recordings of the menu disk, in list order, and the recording files.
enum DiskRow { FieldFormat0, FieldFormat2, QuadFrames, FourPictures, LayoutBlock, FrameFormat2 };
// File rows follow the order of the files A to D written at start-up.
enum FileRow { FileFormat0, FileFrameFormat2, FileQuadFrames, FileLayoutBlock };

// The hour gives each recording its own start time. A layout of 4 is set only for record format 4.
// Frame recordings get 720 x 576, and field recordings keep the writer's default size.
Recording recordingOf(uint8_t hour, uint8_t recordFormat, bool frames) {
    Recording r;
    r.start.Hour = hour;
    r.pictures = 3;
    r.recordFormat = recordFormat;
    r.blockChannelLayout = recordFormat == 4 ? 4 : 0;
    if (frames) {
        r.width = 720;
        r.height = 576;
    }
    return r;
}

QColor cameraColour(int camera) {
    const mediawriter::Rgb8 c = mediawriter::muxCameraColour(camera);
    return QColor(c.red, c.green, c.blue);
}

// Each channel may differ by up to 12: (100, 50, 0) is near (110, 40, 12) but not (113, 50, 0).
bool near(const QColor& a, const QColor& b) {
    constexpr int kTolerance = 12;
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

// Integer halves: a rect at x 0 that is 5 wide has its centre at x 2.
QPoint centreOf(const QRect& r) { return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2); }

// True when a pixel of the image has the colour of the writer's margin
// stripes, which lie where every view and the snapshot crop the picture.
bool showsMarginStripe(const QImage& image) {
    const mediawriter::Rgb8 c = mediawriter::kMarginStripeColour;
    const QColor stripe(c.red, c.green, c.blue);
    constexpr int kTolerance = 40;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - stripe.red()) <= kTolerance && std::abs(p.green() - stripe.green()) <= kTolerance &&
                std::abs(p.blue() - stripe.blue()) <= kTolerance) {
                return true;
            }
        }
    }
    return false;
}

// The picture area of the form's size (right and bottom exclusive: W + 17 and H - 136).
QRect pictureAreaOf(const TMarlet& m) {
    // A rect built from two points is inclusive, hence right = W + 16 and bottom = height − 137.
    // At 823 x 558 with the panel shown, W = 493 and the area is 493 x 392.
    return QRect(QPoint(17, 30), QPoint(m.width() - m.Window.SidePanelWidth + 16, m.height() - 137));
}

// The search is by object name, which is the handler name without "Click".
QAction* entryAction(const TMarlet& m, const char* name) {
    return m.Muxtiplexer->findChild<QAction*>(QString::fromLatin1(name));
}

// The submenu counts as seen when its menu action is visible.
bool submenuShown(const TMarlet& m) { return m.Muxtiplexer->menuAction()->isVisible(); }

// The multiplexer type the export button hands the dialog for the row on show.
std::optional<uint32_t> requestedMuxType(TMarlet& m) {
    std::optional<uint32_t> type;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TExport*>(QApplication::activeModalWidget());
        // Once a type is read, later ticks do nothing, so a closing dialog is not read twice.
        if (!dialog || type) return;
        type = dialog->request().MuxType;
        dialog->btnExitClick(dialog->btnExit);
    });
    watch.start(5);
    m.btnExportMouseUp(m.btnExport);
    return type;
}

}  // namespace

class MultiplexerTest : public QObject {
    Q_OBJECT

private:
    shell_test::FormOnMedia media_;
    QString drives_;
    QString files_;

    // Starts on the menu disk (row FieldFormat0 shown) with the recording files as the File Mode folder.
    shell::StartForms start() { return media_.start(drives_, files_); }

    // Checking the radio button and processing events lets the mode switch run as the operator's
    // click would.
    static void toFileMode(TMarlet& m) {
        m.FileMode->setChecked(true);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        QVERIFY(media_.valid());
        QVERIFY(QDir::setCurrent(media_.newFolder(QStringLiteral("start"))));
        {
            // Six recordings are added in the order of the DiskRow values: fields in formats 0 and
            // 2, then frames in formats 1, 3, 4 and 2.
            mediawriter::DefaultDiskWriter disk(media_.path("menu.img").toStdString());
            disk.area1().addRecording(recordingOf(9, 0, false));
            disk.area1().addRecording(recordingOf(10, 2, false));
            disk.area1().addRecording(recordingOf(11, 1, true));
            disk.area1().addRecording(recordingOf(12, 3, true));
            disk.area1().addRecording(recordingOf(13, 4, true));
            disk.area1().addRecording(recordingOf(14, 2, true));
            disk.finish();
        }
        {
            // A wide disk with four channels set in the mask.
            mediawriter::WideDiskWriter disk(media_.path("wide.img").toStdString());
            Recording r;
            r.channelMask = 0x0F;
            r.width = 360;
            r.pictures = 8;
            disk.addRecording(r);
            disk.finish();
        }
        {
            mediawriter::Disk5802Writer disk(media_.path("5802.img").toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            // The disk is finished before its streams are written into the image and finished in
            // turn.
            disk.finish();
            streams.addRecording({});
            streams.finish();
        }
        drives_ = media_.path("menu.img");
        files_ = media_.newFolder(QStringLiteral("files"));
        // Fields in format 0, then frames in formats 2, 1 and 4: the FileRow order.
        mediawriter::writeVodFile((files_ + "/A.VOD").toStdString(), recordingOf(9, 0, false));
        mediawriter::writeVodFile((files_ + "/B.VOD").toStdString(), recordingOf(10, 2, true));
        mediawriter::writeVodFile((files_ + "/C.VOD").toStdString(), recordingOf(11, 1, true));
        mediawriter::writeVodFile((files_ + "/D.VOD").toStdString(), recordingOf(12, 4, true));
    }

    // The drives variable is cleared after every test, so the next start sees only its own media.
    void cleanup() { qunsetenv("QUILLON_DRIVES"); }

    // A row selection with a sender shows its entry at position 0 without
    // moving the bar through a fetch; with a multiplexer it then steps from 1
    // to 20 and back to 0: 21 changes from 0.
    void everyEntrySetsItsTypeAndShowsTheRowAgain() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        const QList<QAction*> actions = m.Muxtiplexer->actions();
        // The menu must hold one action per table entry, in table order.
        QCOMPARE(actions.size(), qsizetype(std::size(kEntries)));
        QVERIFY(actions[0]->isChecked());
        QSignalSpy moves(m.tbPicSel, &QScrollBar::valueChanged);
        for (size_t i = 0; i < std::size(kEntries); ++i) {
            const EntryCase& entry = kEntries[i];
            QAction* action = actions[qsizetype(i)];
            QCOMPARE(action->text(), QString::fromLatin1(entry.caption));
            QCOMPARE(action->objectName() + "Click", QString::fromLatin1(entry.handler));
            // The bar, the submenu and the spy are reset before each entry, so each trigger is
            // judged alone.
            m.tbPicSel->setValue(0);
            m.Muxtiplexer->menuAction()->setVisible(false);
            moves.clear();

            action->trigger();
            QCOMPARE(m.View.MuxType, entry.muxType);
            // Exactly one action is checked: the one just triggered.
            for (QAction* other : actions) QCOMPARE(other->isChecked(), other == action);
            // A multiplexer steps the bar through 1 to 20 and back to 0: 20 plus 1 gives 21
            // changes. "Off" moves it not at all.
            QCOMPARE(int(moves.count()), entry.muxType != 0 ? 21 : 0);
            // Each entry shows the submenu again, though it was hidden just before.
            QVERIFY2(submenuShown(m), entry.handler);
            QCOMPARE(m.Source.CurEntry, 0);
        }
        // Running by handler name must act like triggering the action and check its entry.
        QVERIFY(m.runMuxHandler("TOSHIBAClick", nullptr));
        QCOMPARE(m.View.MuxType, 4u);
        QVERIFY(entryAction(m, "TOSHIBA")->isChecked());
        // An unknown handler name returns false and keeps the type.
        QVERIFY(!m.runMuxHandler("NoSuchClick", nullptr));
        QCOMPARE(m.View.MuxType, 4u);
    }

    // In File Mode too, only a multiplexer steps the bar: 1 to 20 and back to 0.
    void inFileModeAnEntryShowsTheFileAgain() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        toFileMode(m);
        QSignalSpy moves(m.tbPicSel, &QScrollBar::valueChanged);
        for (const char* name : {"Zumra8835", "ROBOT", "Off"}) {
            QAction* action = entryAction(m, name);
            m.tbPicSel->setValue(0);
            moves.clear();
            action->trigger();
            QVERIFY(action->isChecked());
            // Only a type other than 0 steps the bar, so the last entry, "Off", expects no
            // changes.
            QCOMPARE(int(moves.count()), m.View.MuxType != 0 ? 21 : 0);
        }
        QCOMPARE(m.View.MuxType, 0u);
    }

    void switchingToFileModeTurnsTheMultiplexerOff() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        entryAction(m, "Santec16")->trigger();
        QCOMPARE(m.View.MuxType, 3u);
        toFileMode(m);
        QCOMPARE(m.View.MuxType, 0u);
        // Leaving disk mode resets the type to 0 and checks "Off".
        QVERIFY(entryAction(m, "Off")->isChecked());
        QVERIFY(m.BitBtn0->isHidden());
    }

    void theRowSelectionsDecideWhetherTheMenuIsSeen_data() {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("sender");
        // No value means the submenu must keep the visibility it had before the click.
        QTest::addColumn<std::optional<bool>>("shown");  // none: as it was
        const auto disk = [](const char* name, const char* image, int row, bool sender, std::optional<bool> shown) {
            QTest::newRow(name) << false << QString::fromLatin1(image) << row << sender << shown;
        };
        const auto file = [](const char* name, int row, bool sender, std::optional<bool> shown) {
            QTest::newRow(name) << true << QStringLiteral("menu.img") << row << sender << shown;
        };
        disk("wide disk", "wide.img", 0, true, false);
        disk("wide disk without a sender", "wide.img", 0, false, false);
        disk("5802 disk", "5802.img", 0, true, false);
        disk("5802 disk without a sender", "5802.img", 0, false, false);
        disk("field pictures of format 0", "menu.img", FieldFormat0, true, true);
        disk("field pictures of format 2", "menu.img", FieldFormat2, true, true);
        disk("frame pictures of format 2", "menu.img", FrameFormat2, true, false);
        disk("quad frames", "menu.img", QuadFrames, true, false);
        disk("four-picture records", "menu.img", FourPictures, true, false);
        disk("layout blocks", "menu.img", LayoutBlock, true, false);
        // Without a sender the click leaves the submenu alone, whatever the row.
        disk("default disk without a sender", "menu.img", QuadFrames, false, std::nullopt);
        file("recording file of format 0", FileFormat0, true, true);
        file("recording file of format 2, frame pictures", FileFrameFormat2, true, true);
        file("recording file of quad frames", FileQuadFrames, true, false);
        file("recording file of layout blocks", FileLayoutBlock, true, false);
        file("recording file without a sender", FileQuadFrames, false, std::nullopt);
    }

    void theRowSelectionsDecideWhetherTheMenuIsSeen() {
        QFETCH(bool, fileMode);
        QFETCH(QString, disk);
        QFETCH(int, row);
        QFETCH(bool, sender);
        QFETCH(std::optional<bool>, shown);
        shell::StartForms forms = media_.start(media_.path(disk), files_);
        TMarlet& m = *forms.marlet;
        if (fileMode) toFileMode(m);
        QTreeView* list = fileMode ? m.lstvwRec : m.ActiveDiskList();
        // Each row runs twice, with the submenu first hidden and then shown beforehand. A deciding
        // row must give its answer both times, and a row with no sender must keep each preset.
        for (const bool before : {false, true}) {
            shell::selectRow(list, row);
            m.Source.Shown5802Row = -1;  // as a filter change leaves it: the 5802 row is read again
            m.Muxtiplexer->menuAction()->setVisible(before);
            if (fileMode) {
                m.lstvwRecFileClick(sender ? list : nullptr);
            } else {
                m.NVRlstvwRecClick(sender ? list : nullptr);
            }
            // Without an expected value, the preset visibility is the answer.
            QCOMPARE(submenuShown(m), shown.value_or(before));
        }
    }

    // The operator's choice stays, but a row that does not offer the
    // multiplexer is shown and exported as itself: its own picture and time,
    // and no multiplexer in the export request.
    void aChosenMultiplexerAppliesOnlyToTheRowsThatOfferIt() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        entryAction(m, "Zumra8835")->trigger();
        // With the field row of format 0 shown, the chosen type reaches the export request.
        QCOMPARE(requestedMuxType(m), std::optional<uint32_t>(2));

        const Recording quad = recordingOf(11, 1, true);
        shell::selectRow(m.DisklstvwRec, QuadFrames);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        QCoreApplication::processEvents();
        // The operator's choice is kept while a row that does not offer it is shown.
        QCOMPARE(m.View.MuxType, 2u);
        QCOMPARE(m.Position.PictureSizeCode, 10);
        QCOMPARE(m.lblPicTime->text(),
                 QString::fromStdString(FormatPictureTime(2, quad.start.dateHalf(), quad.start.timeHalf())));
        const QColor centre = m.View.FormCanvas.pixelColor(centreOf(pictureAreaOf(m)));
        // An opaque, non-black centre is the row's own picture drawn whole, not the split view's
        // blackened cells.
        QVERIFY(centre.alpha() == 255 && centre != QColor(Qt::black));
        // The export for this row carries no multiplexer.
        QCOMPARE(requestedMuxType(m), std::optional<uint32_t>(0));

        shell::selectRow(m.DisklstvwRec, FieldFormat0);
        m.NVRlstvwRecClick(m.DisklstvwRec);
        QCOMPARE(requestedMuxType(m), std::optional<uint32_t>(2));
        // Back on a row that offers it, the same choice applies again, with no new trigger.
        QVERIFY(entryAction(m, "Zumra8835")->isChecked());
    }

    void aRightPressOpensTheMenuOnlyWhenItHasAnEntryToShow() {
        {
            shell::StartForms forms = start();
            TMarlet& m = *forms.marlet;
            QTest::mousePress(m.MuxPopMenu, Qt::LeftButton, {}, QPoint(100, 100));
            // A left press must not open the menu.
            QVERIFY(!m.MuxMenu->isVisible());
            QTest::mousePress(m.MuxPopMenu, Qt::RightButton, {}, QPoint(100, 100));
            QVERIFY(m.MuxMenu->isVisible());
            m.MuxMenu->hide();
        }
        // The wide disk's row does not offer the multiplexer, so the right press finds nothing to
        // show even with a type chosen.
        shell::StartForms forms = media_.start(media_.path("wide.img"));
        TMarlet& m = *forms.marlet;
        entryAction(m, "Zumra8835")->trigger();
        QCOMPARE(m.View.MuxType, 2u);
        QTest::mousePress(m.MuxPopMenu, Qt::RightButton, {}, QPoint(100, 100));
        QVERIFY(!m.MuxMenu->isVisible());
    }

    // The selection with the multiplexer chosen blackens the cells and steps
    // through the first pictures, one camera each, so every cell is filled.
    void theSampleRecordingFillsItsSplitViewAndShowsOneCameraAtATime() {
        const QString image = media_.path("sample-mux.img");
        {
            mediawriter::DefaultDiskWriter disk(image.toStdString());
            disk.area1().addRecording(mkdisk::sampleMultiplexed());
            disk.finish();
        }
        shell::StartForms forms = media_.start(image);
        TMarlet& m = *forms.marlet;
        QCoreApplication::processEvents();
        QVERIFY(submenuShown(m));
        entryAction(m, "Zumra8835")->trigger();

        // The split view is 3 x 3 cells of 720 x 288.
        QCOMPARE(m.View.SplitBitmap.size(), QSize(2160, 864));
        for (int camera = 0; camera < 9; ++camera) {
            // The point is the middle of a cell across and 150 lines down. Camera 4 is checked at
            // (720 + 360, 288 + 150) = (1080, 438).
            const QPoint centre(camera % 3 * 720 + 360, camera / 3 * 288 + 150);
            QVERIFY2(near(m.View.SplitBitmap.pixelColor(centre), cameraColour(camera)),
                     qPrintable(QStringLiteral("camera %1").arg(camera)));
        }
        QCOMPARE(m.BitBtn0->faceNumber(), 1078);
        QCOMPARE(m.Mux_Up_Dn->faceNumber(), 1084);
        // The tooltip names channel 9, the last of nine.
        QCOMPARE(m.Mux_Up_Dn->toolTip(), QStringLiteral("Channel 9"));
        QVERIFY(m.btnExport->isHidden());
        QCoreApplication::processEvents();
        // The whole split is drawn into the picture area, so the area's centre falls in the middle
        // cell, camera 4.
        QVERIFY(near(m.View.FormCanvas.pixelColor(centreOf(pictureAreaOf(m))), cameraColour(4)));

        QVERIFY(!showsMarginStripe(m.View.SplitBitmap));

        // The channel buttons count from 0 like the camera colours: button 2 shows camera 2 alone.
        m.BitBtn3Click(m.ChannelButtons[2]);
        QCoreApplication::processEvents();
        QVERIFY(near(m.View.FormCanvas.pixelColor(centreOf(pictureAreaOf(m))), cameraColour(2)));
        QVERIFY(!showsMarginStripe(m.View.FormCanvas.copy(pictureAreaOf(m))));
        // With one camera shown, export is offered again.
        QVERIFY(!m.btnExport->isHidden());

        // The snapshot of the camera alone keeps all but the top lines of its latest picture.
        const QString shot = media_.path("camera3.jpg");
        const shell::SaveFileChooser previous =
            shell::setSaveFileChooser([shot](const shell::SaveFileRequest&) { return shot; });
        m.btnShotMouseUp(m.btnShot);
        shell::setSaveFileChooser(previous);
        const QImage saved(shot, "JPEG");
        // The snapshot is full frame size, not the size of the area on screen.
        QCOMPARE(saved.size(), QSize(720, 576));
        QVERIFY(near(saved.pixelColor(360, 300), cameraColour(2)));
        QVERIFY(!showsMarginStripe(saved));
        m.Mux_Up_DnClick(m.Mux_Up_Dn);
        QCoreApplication::processEvents();
        // The selected channel counts from 1 while the camera colours count from 0, so channel 9
        // shows camera 8's colour.
        QCOMPARE(m.View.SelChannel, 9);
        QVERIFY(near(m.View.FormCanvas.pixelColor(centreOf(pictureAreaOf(m))), cameraColour(8)));
    }

    // A recording file's four-camera grid is drawn cell by cell into the
    // picture area, and nothing is kept for it.
    void aRecordingFileOfFourCamerasDrawsEachCameraInItsQuarter() {
        const QString folder = media_.newFolder(QStringLiteral("four"));
        Recording r;
        // Type 13 is the type the "AVE4" entry sets, triggered below.
        r.muxType = 13;
        r.pictures = 300;  // one block: the first twenty positions are the first twenty pictures
        mediawriter::writeVodFile((folder + "/FOUR.VOD").toStdString(), r);
        // With no disk given, the form starts in File Mode on this folder.
        shell::StartForms forms = media_.start(QString(), folder);
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        QCoreApplication::processEvents();
        entryAction(m, "AVE4")->trigger();
        QCOMPARE(m.View.MuxType, 13u);

        const QRect area = pictureAreaOf(m);
        const QSize quarter(area.width() / 2, area.height() / 2);
        for (int camera = 0; camera < 4; ++camera) {
            // Cameras fill the quarters row by row. At 823 x 558 the quarter is 246 x 196, so
            // camera 3's cell starts at (263, 226) and its centre is (386, 324).
            const QRect cell(area.topLeft() + QPoint(camera % 2 * quarter.width(), camera / 2 * quarter.height()),
                             quarter);
            QVERIFY2(near(m.View.FormCanvas.pixelColor(centreOf(cell)), cameraColour(camera)),
                     qPrintable(QStringLiteral("camera %1").arg(camera)));
        }
        QVERIFY(m.View.SplitBitmap.isNull());
        // Neither a split bitmap nor any per-channel picture is stored for a recording file.
        for (const QImage& stored : m.View.ChannelBitmaps) QVERIFY(stored.isNull());
        QVERIFY(!m.lblPicTime->text().isEmpty());
    }
};

int main(int argc, char** argv) {
    // The application object must exist before the test object and its forms.
    shell::QuillonApplication application(argc, argv);
    MultiplexerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MultiplexerTest.moc"
