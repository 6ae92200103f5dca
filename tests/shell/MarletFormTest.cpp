// The main form on the offscreen platform: its start-up state and settings,
// the list panel toggle, the window rules, help, the exception boundary, the
// skin faces.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QTimer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QListWidget>
#include <QDateEdit>

#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/WindowRules.h"
#include "shell/common/SkinFaces.h"
#include "shell/common/SkinImage.h"
#include "shell/common/RadioGroup.h"
#include "shell/common/SkinLabel.h"
#include "shell/skin/SkinArtwork.h"
#include "ui/ClassLibraryError.h"
#include "ui/MessageBoxScript.h"

namespace {

// Throws the library's error type from `event()` for a `User` event. The test sending it expects
// the escape to end as one message box rather than ending the run.
class Thrower : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw ui::ClassLibraryError("JPEG error #53");
        return QObject::event(event);
    }
};

// Installed as the handler for "file" URLs, so opening help records the URL instead of launching
// anything.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class MarletFormTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString startDir_;

    // The same path is given for both fields of the settings location.
    shell::SettingsLocation settingsAt(const QString& name) const {
        const QString path = folder_.filePath(name);
        return {path, path};
    }

    // Forms that are created but never shown, for checks that need no window on screen.
    shell::StartForms createdForms(const QString& settingsName) {
        return shell::createStartForms(settingsAt(settingsName));
    }

    // Like `createdForms`, then shows the main form and processes events so its first layout is in
    // place.
    shell::StartForms shownForms(const QString& settingsName) {
        shell::StartForms forms = shell::createStartForms(settingsAt(settingsName));
        forms.marlet->show();
        QCoreApplication::processEvents();
        return forms;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        startDir_ = folder_.filePath("start");
        QVERIFY(QDir().mkpath(startDir_));
        // The start folder becomes the current directory: the tests expect File Mode to open on it
        // and help to be looked up in it.
        QVERIFY(QDir::setCurrent(startDir_));
    }

    void startUpCreatesTheFormsAndShutdownWritesEverySettingInOrder() {
        const QString settingsPath = folder_.filePath("config/quillon/Quillon.ini");  // folder still missing
        // The settings folder does not exist yet, so the later successful read shows that shutdown
        // creates it.
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settingsPath, settingsPath});
        // Start-up sets the global form pointers to the forms it returns.
        QCOMPARE(Marlet, forms.marlet.get());
        QCOMPARE(bar1, forms.progress.get());
        QCOMPARE(GPS_setting, forms.gpsSetting.get());
        QCOMPARE(TVehicleStatusForm, forms.vehicleStatus.get());
        QVERIFY(!bar1->isVisible());
        QVERIFY(!TVehicleStatusForm->isVisible());
        QCOMPARE(bar1->windowTitle(), QStringLiteral("Loading entry list"));

        // Without a recorder disk the window opens stopped, in File Mode on the start folder, rescannable.
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        QCOMPARE(m.Source.FileDir, startDir_);
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("STOP"));
        QVERIFY(m.ReScan->isEnabled());
        QCOMPARE(m.ReScan->faceNumber(), int(shell::SkinFace::Rescan));

        // Assigning an empty value destroys the forms. That runs the shutdown that writes the
        // settings and resets the global pointer to null.
        forms = {};
        QCOMPARE(Marlet, static_cast<TMarlet*>(nullptr));
        QFile written(settingsPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        // The start folder is written as the viewer path, followed by a newline.
        QVERIFY(text.contains("Viewer_Path=" + startDir_ + "\n"));
        const QStringList keysInOrder = {"Quillon=", "Viewer_Path=", "Shot_Dir=", "Avi_Dir=", "Jpeg_Dir=",
                                         "File_Dir=", "DATA_Dir=", "Avi_File_Name=AVI", "Jpeg_Path_Name=JPG",
                                         "DATA_File_Name=RAW", "GPS_State=0", "GPS_SpeedUnit=0", "GPS_Comport=0",
                                         "GPS_Rate=1", "Avi_Size=1", "Time_Stamp=1", "Avi-Jpeg=0",
                                         "Window_State=1", "Debug=0"};
        // `from` moves past each key found, so every key must come after the one before it. If
        // "Shot_Dir=" is found at 100, the search for "Avi_Dir=" starts at 109; a key written out
        // of order is not found.
        qsizetype from = 0;
        for (const QString& key : keysInOrder) {
            const qsizetype at = text.indexOf(key, from);
            QVERIFY2(at >= 0, qPrintable(key));
            from = at + key.size();
        }
    }

    void aChangedSettingIsWrittenBackAtShutdown() {
        QFile file(folder_.filePath("changed.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds a comment line, a known section with two keys, and a section the program
        // does not use.
        file.write("; kept\n[State]\nTime_Stamp=5\nWindow_State=1\n[Mine]\nx=1\n");
        file.close();
        {
            shell::StartForms forms = shell::createStartForms(settingsAt("changed.ini"));
            // A stored Time_Stamp of 5 is read as 1.
            QCOMPARE(int(Marlet->View.OsdOn), 1);
            Marlet->View.OsdOn = 0;
            Marlet->Export.OutputNames[exporting::ExportKind::Avi] = QStringLiteral("CASE17");
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The comment and key order are kept, and only the changed value is rewritten.
        QVERIFY(text.startsWith("; kept\n[State]\nTime_Stamp=0\nWindow_State=1\n"));
        // An unknown section survives the rewrite.
        QVERIFY(text.contains("[Mine]\nx=1\n"));
        QVERIFY(text.contains("Avi_File_Name=CASE17\n"));
    }

    void thePanelToggleShrinksAndRestoresTheListPanel() {
        shell::StartForms forms = shownForms("panel.ini");
        TMarlet& m = *forms.marlet;
        QCOMPARE(m.ntsc_or_pal->text(), QStringLiteral("PAL"));
        QCOMPARE(m.size(), QSize(823, 558));

        m.closeListClick(m.btn_closeList);
        QCOMPARE(int(m.Window.ListPanelShrunk), 1);
        QCOMPARE(m.Window.SidePanelWidth, 36);
        // The side panel shrinks to 36 from 330 pixels.
        QCOMPARE(m.size(), QSize(500, 540));  // 523 is below the minimum, which gives 500 while shrunk
        for (QWidget* control : std::initializer_list<QWidget*>{m.cboDrive, m.rgDiskRecType, m.DisklstvwRec,
                                                                m.Panel1, m.DiskMode, m.FileMode, m.ReScan}) {
            QVERIFY2(!control->isVisible(), qPrintable(control->objectName()));
        }
        QCOMPARE(m.ntsc_or_pal->x(), 425);
        QCOMPARE(m.lblPicTime->x(), 348);
        QCOMPARE(m.tbPicSel->width(), 468);
        // The picture area is (W, height − 166) at (17, 30), with W the width minus the side
        // panel: 464 x 374 here.
        QCOMPARE(m.MuxPopMenu->geometry(), QRect(17, 30, 500 - 36, 540 - 166));
        // The toggle sits at the width minus the side panel plus 17: 500 − 36 + 17 = 481, and 800
        // − 330 + 17 = 487 once restored.
        QCOMPARE(m.btn_closeList->x(), 481);
        QCOMPARE(m.btn_closeList->faceNumber(), 1104);
        QCOMPARE(m.btn_closeList->toolTip(), QStringLiteral("Restore the Playlist panel"));

        // A double click on the picture is the same toggle.
        QTest::mouseDClick(m.MuxPopMenu, Qt::LeftButton);
        QCOMPARE(int(m.Window.ListPanelShrunk), 0);
        QCOMPARE(m.Window.SidePanelWidth, 330);
        // Restoring the panel widens the window back to 800 and keeps the shrunk height of 540.
        QCOMPARE(m.size(), QSize(800, 540));
        // Without a recorder disk the form is in File Mode: the panel brings back that mode's controls.
        QVERIFY(m.FileMode->isChecked());
        for (QWidget* control : std::initializer_list<QWidget*>{m.lstvwRec, m.rgRecType, m.DirectoryListBox1,
                                                                m.DriveComboBox1, m.FileModePath, m.Panel1,
                                                                m.DiskMode, m.FileMode, m.ReScan}) {
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        }
        for (QWidget* control : std::initializer_list<QWidget*>{m.cboDrive, m.rgDiskRecType, m.DisklstvwRec,
                                                                m.ProgressBar1}) {
            QVERIFY2(!control->isVisible(), qPrintable(control->objectName()));
        }
        QCOMPARE(m.ntsc_or_pal->x(), 430);
        QCOMPARE(m.tbPicSel->width(), 473);
        QCOMPARE(m.btn_closeList->x(), 487);
        QCOMPARE(m.btn_closeList->faceNumber(), 1103);
        QCOMPARE(m.btn_closeList->toolTip(), QStringLiteral("Shrink the Playlist panel"));
        // The 17 x 17 corner image stays 2 pixels in from the right and bottom edges: (781, 519)
        // at 800 x 540.
        QCOMPARE(m.Image1->geometry(), QRect(800 - 17 - 2, 540 - 17 - 2, 17, 17));
    }

    // Leaving maximized gives back the size the window had before.
    void whileMaximizedThePanelToggleKeepsTheWindowSize() {
        shell::StartForms forms = shownForms("maximized.ini");
        TMarlet& m = *forms.marlet;
        // The normal size is taken before maximizing, to compare after leaving maximized.
        const QSize normal = m.size();
        m.MaximizeClick(m.Maximize);
        QCOMPARE(m.Window.WindowNormal, 0);
        QVERIFY(!m.windowIsNormal());
        // Lets the window system apply the maximized size before it is read.
        QCoreApplication::processEvents();
        const QSize maximized = m.size();
        m.closeListClick(nullptr);
        QCOMPARE(m.size(), maximized);
        // Shrunk at full size, the toggle sits at width − 36 + 17, which is width − 19.
        QCOMPARE(m.btn_closeList->x(), maximized.width() - 19);
        m.closeListClick(nullptr);
        QCOMPARE(m.size(), maximized);

        m.MaximizeClick(m.Maximize);
        QCOMPARE(m.Window.WindowNormal, 1);
        QVERIFY(m.windowIsNormal());
        QCOMPARE(m.size(), normal);
    }

    // With no earlier size to give back, leaving maximized takes 740 wide
    // and the height that follows for PAL, (740 - 300) x 4 / 5 + 140.
    void aSavedMaximizedStateStartsTheWindowMaximized() {
        QFile file(folder_.filePath("maximized-start.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A stored state of 0 makes the window start maximized.
        file.write("[State]\nWindow_State=0\n");
        file.close();
        shell::StartForms forms = shownForms("maximized-start.ini");
        TMarlet& m = *forms.marlet;
        QVERIFY(m.windowState() & Qt::WindowMaximized);
        QCOMPARE(m.Maximize->faceNumber(), 1051);
        m.MaximizeClick(m.Maximize);
        QVERIFY(m.windowIsNormal());
        // The worked numbers for the formula above: (740 − 300) x 4 / 5 = 352, plus 140 gives 492.
        QCOMPARE(m.size(), QSize(shell::kRestoredWidth, 492));
    }

    // Only the left button drags the window by its background.
    void theBackgroundDragsTheWindowWithTheLeftButton() {
        shell::StartForms forms = shownForms("drag.ini");
        TMarlet& m = *forms.marlet;
        m.move(40, 30);
        QCoreApplication::processEvents();
        const QPoint start = m.pos();
        // A right-button drag of the backdrop must leave the window where it is.
        QTest::mousePress(m.noxbk02_0, Qt::RightButton, {}, QPoint(200, 12));
        QTest::mouseMove(m.noxbk02_0, QPoint(260, 52));
        QTest::mouseRelease(m.noxbk02_0, Qt::RightButton, {}, QPoint(260, 52));
        QCOMPARE(m.pos(), start);
        QTest::mousePress(m.noxbk02_0, Qt::LeftButton, {}, QPoint(200, 12));
        QTest::mouseMove(m.noxbk02_0, QPoint(260, 52));
        QTest::mouseRelease(m.noxbk02_0, Qt::LeftButton, {}, QPoint(260, 52));
        // The move equals the pointer travel: (260 − 200, 52 − 12) = (60, 40).
        QCOMPARE(m.pos(), start + QPoint(60, 40));
    }

    void theMinimumSizeHoldsForSizesTheWindowSystemGives() {
        shell::StartForms forms = shownForms("minimum.ini");
        // Both dimensions are below the minimum, so the form ends at 678 x 406.
        forms.marlet->resize(600, 300);
        QCoreApplication::processEvents();
        QCOMPARE(forms.marlet->size(), QSize(678, 406));
    }

    // When the window system tells two sizes at once (a window it maps
    // maximized), the toolkit gives the form the later size at once and
    // then delivers the resize event of the earlier one, and none for the
    // later: the form is laid out for the size it has, not the event's.
    void aResizeEventOfAnEarlierSizeLaysTheFormOutForItsOwn() {
        shell::StartForms forms = shownForms("earlier-size.ini");
        TMarlet& m = *forms.marlet;
        m.resize(1200, 900);
        QCoreApplication::processEvents();
        // The event's size is the start size and its old size the current one, as a stale event
        // would report them.
        QResizeEvent earlier(QSize(823, 558), QSize(1200, 900));
        QCoreApplication::sendEvent(&m, &earlier);
        QCOMPARE(m.size(), QSize(1200, 900));
        // The layout follows the current 1200 x 900: a picture area of 870 x 734.
        QCOMPARE(m.MuxPopMenu->geometry(), QRect(17, 30, 1200 - 330, 900 - 166));
        // The corner image's bottom-right lies 3 pixels in from each edge, as the shrink test's
        // 2-pixel margin plus 17-pixel size give.
        QCOMPARE(m.Image1->geometry().bottomRight(), QPoint(1200 - 3, 900 - 3));
    }

    void helpIsLookedForInTheStartFolder() {
        shell::StartForms forms = shownForms("help.ini");
        UrlRecorder opener;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        ui::MessageBoxScript boxes;
        // A help file beside the program must not be used; only the start folder counts.
        QFile besideProgram(QCoreApplication::applicationDirPath() + "/Quillon.chm");
        QVERIFY(besideProgram.open(QIODevice::WriteOnly));
        besideProgram.close();

        forms.marlet->HelpClick(forms.marlet->Help);
        // The missing help file brings up one box and opens nothing.
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("Couldn't find HELP file."));
        QVERIFY(opener.opened.isEmpty());

        QFile inStartFolder(startDir_ + "/Quillon.chm");
        QVERIFY(inStartFolder.open(QIODevice::WriteOnly));
        inStartFolder.close();
        forms.marlet->HelpClick(forms.marlet->Help);
        // The box count stays 1, so finding the file shows no new box.
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(startDir_ + "/Quillon.chm")});

        // The handler and both files are removed so later tests neither record URLs nor find help.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        besideProgram.remove();
        inStartFolder.remove();
    }

    // A refused end begins nothing: the steps that give the bus up before
    // anything closes do not run for a program that goes on.
    void closingHidesTheFormAndAsksTheApplicationToEnd() {
        shell::StartForms forms = shownForms("close.ini");
        // The counters are static so the capture-free lambdas can reach them.
        static int asked = 0;
        static int endSteps = 0;
        // `asked` is reset because the static keeps its value between runs.
        asked = 0;
        auto* application = static_cast<shell::QuillonApplication*>(QCoreApplication::instance());
        application->addTerminationCheck([] {
            ++asked;
            // The refusal keeps the program running: `asked` must reach 1 and no end step may run.
            return false;  // an automation client keeps the program running
        });
        application->addEndStep([] { ++endSteps; });
        forms.marlet->btnQuitBClick(forms.marlet->btnQuit);
        QCOMPARE(asked, 1);
        QCOMPARE(endSteps, 0);
        QVERIFY(!forms.marlet->isVisible());
        // Closing sets the lowest bit of the status code, even though the end was refused.
        QCOMPARE(forms.marlet->Window.StatusCode & 1u, 1u);
    }

    void anErrorEscapingAHandlerIsShownInABoxTitledQuillon() {
        ui::MessageBoxScript boxes;
        Thrower thrower;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.shown()[0].title, QStringLiteral("Quillon"));
        QCOMPARE(boxes.shown()[0].text, QStringLiteral("JPEG error #53"));
    }

    void thePlayControlsShowTheStoppedAndTheNoRecordState() {
        shell::StartForms forms = shownForms("states.ini");
        TMarlet& m = *forms.marlet;
        // The buttons that only a record offers, expected hidden and disabled with no record, and
        // shown and enabled when stopped.
        const std::initializer_list<shell::SkinImage*> recordButtons = {
            m.btnStop, m.btnSlow, m.btnFast, m.right_pic, m.left_pic, m.btnShot, m.btnnext, m.btnprev};

        // With no record, play stays visible but disabled, and export is hidden and disabled.
        m.ShowNoRecordState();
        QCOMPARE(m.btnPlay->faceNumber(), 1004);
        QCOMPARE(m.btnShot->faceNumber(), 1029);
        QVERIFY(m.btnPlay->isVisible() && !m.btnPlay->isEnabled());
        QVERIFY(!m.btnExport->isVisible() && !m.btnExport->isEnabled());
        for (shell::SkinImage* button : recordButtons) {
            QVERIFY2(!button->isVisible() && !button->isEnabled(), qPrintable(button->objectName()));
        }

        // GPS and vehicle values, a shown latitude and a running play timer, all of which the
        // stopped state must reset.
        m.Telemetry.GpsRecord.GpsValid = 1;
        m.Telemetry.VehicleSignals = 5;
        m.Latitude->show();
        m.tmrPlay->start();
        m.ShowStoppedState();
        QCOMPARE(m.btnPlay->faceNumber(), 1005);
        QCOMPARE(m.btnStop->faceNumber(), 1008);
        QCOMPARE(m.btnShot->faceNumber(), 1027);
        QCOMPARE(m.btnnext->faceNumber(), 1035);
        QVERIFY(m.btnPlay->isEnabled());
        for (shell::SkinImage* button : recordButtons) {
            QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
        }
        // The stopped state leaves export hidden, as the no-record state left it.
        QVERIFY(!m.btnExport->isVisible());  // the stopped state leaves the export offer alone
        QVERIFY(!m.Latitude->isVisible());
        QCOMPARE(int(m.Telemetry.GpsRecord.GpsValid), 0);
        QCOMPARE(m.Telemetry.VehicleSignals, 0);
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("STOP"));
    }

    void clearingTheEntriesEmptiesTheDiskLists() {
        shell::StartForms forms = createdForms("clear.ini");
        TMarlet& m = *forms.marlet;
        // Five counts and a current disk, to be reset by the clear.
        m.Source.DiskIndexCounts = {3, 2, 1, 0, 0};
        m.Source.CurDisk = 2;
        m.cboDrive->addItem(QStringLiteral("DISK 1 - 80GB"));
        m.ClearRTEntries();
        QCOMPARE(m.Source.DiskIndexCounts, (TIndexCounts{0, 0, 0, 0, 0}));
        // The clear sets the current disk to −1, and the drive list loses its item.
        QCOMPARE(m.Source.CurDisk, -1);
        QCOMPARE(m.cboDrive->count(), 0);
    }

    void everySkinFaceIsInTheResources() {
        for (const skin::FaceSpec& face : skin::allFaces()) {
            // A face with a name is loaded as a named picture, any other by its face number.
            // Either way its size must match the spec.
            const QPixmap pixmap = face.name ? shell::skinPicture(face.name) : shell::skinFace(face.face);
            QVERIFY2(!pixmap.isNull(), qPrintable(skin::facePath(face)));
            QCOMPARE(pixmap.size(), QSize(face.width, face.height));
        }
        // Face number 1001 yields a null pixmap.
        QVERIFY(shell::skinFace(static_cast<shell::SkinFace>(1001)).isNull());
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    MarletFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MarletFormTest.moc"
