// Playback on the main form, offscreen, in File Mode over two recording
// files: the play buttons bound to the transport, the keys of the recording
// list, the double click, and the sound handed to the null output under
// each way of playing.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <vector>

#include "platform/audio/NullAudioOut.h"
#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "shell/playback/Transport.h"
#include "telemetry/TGPS_setting.h"
#include "tests/shell/HeldKey.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "ui/MessageBoxScript.h"

namespace {

using platform::NullAudioOut;
using shell::SkinFace;

// Gives the first selected row, or -1 when the selection is empty, so a comparison with a row
// index fails instead of reading an empty list.
int selectedRow(const QTreeView* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Clicks at (4, 4), inside the image's top-left corner, so the press lands on the widget whatever
// its face size beyond that.
void click(shell::SkinImage* image) { QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(4, 4)); }

// The disk images the forms made meanwhile find; none again afterwards.
struct DrivesOf {
    // Sets QUILLON_DRIVES to the image path for this object's lifetime and empties it in the
    // destructor; declared before the forms, it outlives them, and copying is deleted so only one
    // object resets the variable.
    explicit DrivesOf(const QString& images) { qputenv("QUILLON_DRIVES", images.toLocal8Bit()); }
    ~DrivesOf() { qputenv("QUILLON_DRIVES", ""); }
    DrivesOf(const DrivesOf&) = delete;
    DrivesOf& operator=(const DrivesOf&) = delete;
};

// Counts only the Open calls the null output recorded; callers clear the record first so earlier
// opens do not count.
int opens(const NullAudioOut& out) {
    int count = 0;
    for (const NullAudioOut::Call& call : out.calls()) count += call.kind == NullAudioOut::CallKind::Open;
    return count;
}

}  // namespace

class PlaybackFormTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString files_;
    QString journeys_;  // two recordings of a few seconds each
    // Numbers the settings files so each form reads a fresh settings-N.ini of its own.
    int forms_ = 0;

    shell::StartForms start() { return startOn(files_); }

    // Writes File_Dir as given, with the same file passed for both settings locations; an empty
    // folder leaves File_Dir blank, which the 5802 test expects to start outside File Mode.
    shell::StartForms startOn(const QString& files) {
        const QString settings = folder_.filePath(QStringLiteral("settings-%1.ini").arg(++forms_));
        QFile file(settings);
        // If the file cannot be opened nothing is written, and the form's later checks fail rather
        // than this helper.
        if (file.open(QIODevice::WriteOnly)) file.write(("[Settings]\nFile_Dir=" + files + "\n").toUtf8());
        file.close();
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{settings, settings});
        forms.marlet->show();
        // Runs pending events after show so the first picture and list are in place before a test
        // inspects them.
        QCoreApplication::processEvents();
        return forms;
    }

    // A reference dynamic_cast throws std::bad_cast if the form's output is not the NullAudioOut,
    // so a wrong output stops the test.
    static NullAudioOut& sound(TMarlet& m) { return dynamic_cast<NullAudioOut&>(m.audioOut()); }

private slots:
    // Makes the temporary folder the working directory, so anything written relative to it lands
    // there, then writes two recordings with audio that differ only in the hour of their start.
    void initTestCase() {
        QVERIFY(folder_.isValid());
        files_ = folder_.filePath(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(files_));
        QVERIFY(QDir::setCurrent(folder_.path()));
        mediawriter::Recording first;
        first.audio = true;
        mediawriter::writeVodFile((files_ + "/A.VOD").toStdString(), first);
        mediawriter::Recording second = first;
        second.start.Hour = 10;
        mediawriter::writeVodFile((files_ + "/B.VOD").toStdString(), second);

        journeys_ = folder_.filePath(QStringLiteral("journeys"));
        QVERIFY(QDir().mkpath(journeys_));
        mediawriter::Recording journey;
        // Four pictures at one a second, so each journey is short enough to reach its end with a
        // few ticks.
        journey.pictures = 4;
        journey.fps = 1;
        mediawriter::writeVodFile((journeys_ + "/A.VOD").toStdString(), journey);
        journey.start.Hour = 10;
        mediawriter::writeVodFile((journeys_ + "/B.VOD").toStdString(), journey);
    }

    // The end of A.VOD plays on with B.VOD, and the end of B.VOD, the last
    // file, stops there, each once its last position has had its time.
    void continuousPlayGoesOnWithTheNextFileAndStopsAfterTheLast() {
        // The clock only moves when the test adds to now, so each tick's time is exact.
        shell::StartForms forms = startOn(journeys_);
        TMarlet& m = *forms.marlet;
        uint32_t now = 100000;
        m.transport().useClock([&now] { return now; });
        QCOMPARE(m.lstvwRec->model()->rowCount(), 2);
        QVERIFY(m.lblPicTime->text().contains(QStringLiteral("09:05:03")));
        click(m.btnPlay);
        // Jumping to the last position and ticking at the same moment leaves A.VOD current: the
        // last position has not yet had its time.
        m.tbPicSel->setValue(m.tbPicSel->maximum());
        m.tmrPlayTimer(m.tmrPlay);
        QCOMPARE(m.Source.CurEntry, 0);
        // A second later the position's time is up, so the tick moves on to B.VOD, selects its row
        // and shows its later hour.
        now += 1000;
        m.tmrPlayTimer(m.tmrPlay);
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(selectedRow(m.lstvwRec), 1);
        QCOMPARE(m.Source.ContinuousPlay, 0);
        QVERIFY2(m.lblPicTime->text().contains(QStringLiteral("10:05:03")), qPrintable(m.lblPicTime->text()));
        QVERIFY(m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));

        // At B.VOD's last position the next tick has no file to go on to, so play stops and the
        // bar returns to 0 on B.VOD.
        m.tbPicSel->setValue(m.tbPicSel->maximum());
        now += 1000;
        m.tmrPlayTimer(m.tmrPlay);
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("STOP"));
        QCOMPARE(m.Source.ContinuousPlay, 0);
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(selectedRow(m.lstvwRec), 1);
        QCOMPARE(m.tbPicSel->value(), 0);
        QVERIFY(m.lblPicTime->text().contains(QStringLiteral("10:05:03")));
    }

    // Two recordings of twelve seconds on a 5802 disk, a stream header a
    // second, as the sample disk holds them. Played at normal speed on the
    // form's own timer interval by a clock the test moves, the time label
    // shows every second of both in turn, the last of each included, each
    // for its second, until the stop after the last.
    void normalPlayOnA5802DiskShowsEverySecondOfBothRowsForItsSecond() {
        const QString image = folder_.filePath(QStringLiteral("two-rows-5802.img"));
        {
            mediawriter::Disk5802Writer disk(image.toStdString());
            mediawriter::Stream5802Writer streams(disk.image());
            disk.finish();
            mediawriter::StreamRecording5802 recording;
            recording.start = {6, 3, 9, 0, 14, 20, 0, 0};
            recording.headers = 12;
            recording.audio = false;
            streams.addRecording(recording);
            recording.start = {6, 3, 9, 0, 15, 0, 0, 0};
            streams.skipSectors(4096);
            streams.addRecording(recording);
            streams.finish();
        }
        const DrivesOf drives(image);
        shell::StartForms forms = startOn(QString());
        TMarlet& m = *forms.marlet;
        QVERIFY(!m.FileMode->isChecked());
        // The bar runs from 1 to 12, one position for each of the first recording's headers.
        QCOMPARE(m.tbPicSel->minimum(), 1);
        QCOMPARE(m.tbPicSel->maximum(), 12);
        uint32_t now = 100000;
        m.transport().useClock([&now] { return now; });

        struct Shown {
            QString label;
            uint32_t from;
        };
        // The first entry is the label on show at Play, stamped with the start, so its second is
        // measured from Play.
        std::vector<Shown> shown{{m.lblPicTime->text(), now}};
        click(m.btnPlay);
        QVERIFY(m.tmrPlay->isActive());
        const uint32_t start = now;
        // Each pass advances the clock by the timer's own interval and calls its slot directly;
        // 60000 ms bounds a row that never stops.
        while (m.tmrPlay->isActive() && now - start < 60000) {
            now += uint32_t(m.tmrPlay->interval());
            m.tmrPlayTimer(m.tmrPlay);
            QCoreApplication::processEvents();
            // A stop ends the loop before the label is read, so the label after the stop is never
            // taken as a new second.
            if (!m.tmrPlay->isActive()) break;
            if (m.lblPicTime->text() != shown.back().label) shown.push_back({m.lblPicTime->text(), now});
        }
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("STOP"));
        const uint32_t stop = now;
        const int tick = 250;  // the timer of 5802 playback at normal speed

        QStringList seconds;
        // Expects seconds 00 to 11 under each prefix, 24 labels in all.
        for (const char* minute : {"14:20:", "15:00:"}) {
            for (int second = 0; second < 12; ++second) seconds << minute + QStringLiteral("%1").arg(second, 2, 10, QChar('0'));
        }
        QCOMPARE(int(shown.size()), int(seconds.size()));
        for (size_t k = 0; k < shown.size(); ++k) {
            const QString at = QStringLiteral("%1: %2").arg(seconds[qsizetype(k)], shown[k].label);
            QVERIFY2(shown[k].label.contains(seconds[qsizetype(k)]), qPrintable(at));
            // Each label lasts until the next one appears, or until the stop for the last; it must
            // be 1000 ms within one tick, so 1250 passes and 1251 fails.
            const uint32_t until = k + 1 < shown.size() ? shown[k + 1].from : stop;
            QVERIFY2(std::abs(int(until - shown[k].from) - 1000) <= tick,
                     qPrintable(QStringLiteral("%1 for %2 ms").arg(at).arg(until - shown[k].from)));
        }
    }

    // File_Dir set in the settings puts the form in File Mode, listing A.VOD and B.VOD, with a
    // precise play timer still idle.
    void theFormStartsInFileModeOnTheFirstRecording() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        QVERIFY(m.FileMode->isChecked());
        QCOMPARE(m.lstvwRec->model()->rowCount(), 2);
        QCOMPARE(m.tmrPlay->timerType(), Qt::PreciseTimer);
        QVERIFY(!m.tmrPlay->isActive());
    }

    // Play sets the status, turns the button to its Pause face and disables the shot button and
    // folder list; Fast doubles PlaySpeed; Stop resets it to 1 and re-enables the list.
    void thePlayRowDrivesPlayback() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        click(m.btnPlay);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));
        QCOMPARE(m.btnPlay->faceNumber(), int(SkinFace::Pause));
        QCOMPARE(m.btnPlay->toolTip(), QStringLiteral("Pause"));
        QVERIFY(m.tmrPlay->isActive());
        QVERIFY(!m.btnShot->isEnabled());
        QVERIFY(!m.DirectoryListBox1->isEnabled());
        click(m.btnFast);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY  2x"));
        QCOMPARE(m.Playback.PlaySpeed, 2);
        click(m.btnStop);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("STOP"));
        QCOMPARE(m.btnPlay->faceNumber(), int(SkinFace::Play));
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.Playback.PlaySpeed, 1);
        QVERIFY(m.DirectoryListBox1->isEnabled());
    }

    void theStepImagesPause() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        click(m.btnPlay);
        // Moving the bar to 50 while playing, then stepping back, pauses and lands on the first
        // picture's start.
        m.tbPicSel->setValue(50);
        click(m.left_pic);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PAUSE"));
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.left_pic->faceNumber(), int(SkinFace::StepBack));
        // The block holds its audio part and ten pictures, eleven items over
        // 300 positions: position 50 shows the first picture (the audio
        // part's positions and its own), which begins at 0; the second
        // picture's positions begin at 55.
        QCOMPARE(m.tbPicSel->value(), 0);
        click(m.right_pic);
        // With 11 items over 300 positions the second picture begins at the first p with p × 11 /
        // 300 ≥ 2: 54 gives 1.98, 55 gives 2.02.
        QCOMPARE(m.tbPicSel->value(), 55);
    }

    void theListKeysAreTheTransports() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // Key clicks go to the focused widget, so the list must hold focus for them.
        m.lstvwRec->setFocus();
        QCOMPARE(m.Source.CurEntry, 0);
        QTest::keyClick(m.lstvwRec, Qt::Key_Down);
        QCOMPARE(selectedRow(m.lstvwRec), 1);
        QCOMPARE(m.Source.CurEntry, 1);
        // Down on the last row leaves the selection on row 1.
        QTest::keyClick(m.lstvwRec, Qt::Key_Down);
        QCOMPARE(selectedRow(m.lstvwRec), 1);
        QTest::keyClick(m.lstvwRec, Qt::Key_Up);
        QCOMPARE(m.Source.CurEntry, 0);

        m.tbPicSel->setValue(30);
        // Right and Left move the bar by ten positions each, 30 to 40 and back.
        QTest::keyClick(m.lstvwRec, Qt::Key_Right);
        QCOMPARE(m.tbPicSel->value(), 40);
        QTest::keyClick(m.lstvwRec, Qt::Key_Left);
        QCOMPARE(m.tbPicSel->value(), 30);

        QTest::keyClick(m.lstvwRec, Qt::Key_Space);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));
        QVERIFY(m.tmrPlay->isActive());
        QTest::keyClick(m.lstvwRec, Qt::Key_Space);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PAUSE"));
        QVERIFY(!m.tmrPlay->isActive());

        // Return toggles maximizing, and the Maximize image's face follows the window state.
        QTest::keyClick(m.lstvwRec, Qt::Key_Return);
        QVERIFY(m.windowState() & Qt::WindowMaximized);
        QCOMPARE(m.Maximize->faceNumber(), int(SkinFace::Restore));
        QTest::keyClick(m.lstvwRec, Qt::Key_Return);
        QVERIFY(!(m.windowState() & Qt::WindowMaximized));
        QCOMPARE(m.Maximize->faceNumber(), int(SkinFace::Maximize));
    }

    // Space plays or pauses once a press, as Enter toggles the window once:
    // the repeats of a held Space do nothing, whether the toolkit marks them
    // as repeats or they come as a release and a press of the same moment.
    void aHeldSpaceTogglesPlayOnce_data() {
        // Chooses whether the held key's repeats are marked as auto-repeat or come as plain
        // release and press pairs.
        QTest::addColumn<bool>("marked");
        QTest::newRow("repeats the toolkit marks") << true;
        QTest::newRow("repeats it misses") << false;
    }
    void aHeldSpaceTogglesPlayOnce() {
        QFETCH(bool, marked);
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // However the repeats arrive, the held key must leave play started exactly once.
        shell_test::holdKey(m.lstvwRec, Qt::Key_Space, marked);
        QVERIFY(m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));
        // The next press pauses.
        QTest::keyClick(m.lstvwRec, Qt::Key_Space);
        QVERIFY(!m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PAUSE"));
    }

    void aDoubleClickPlaysTheRow() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // Column 2 of row 1 is clicked at its cell's centre so the click hits a visible cell of
        // that row.
        const QModelIndex row = m.lstvwRec->model()->index(1, 2);
        const QPoint at = m.lstvwRec->visualRect(row).center();
        // The operator's double click begins with a click of its own.
        QTest::mouseClick(m.lstvwRec->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m.lstvwRec->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(m.Source.CurEntry, 1);
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));
        QCOMPARE(m.btnPlay->faceNumber(), int(SkinFace::Pause));
        QVERIFY(m.tmrPlay->isActive());
    }

    // Playback and the NMEA output stand still behind the modal form.
    void theGpsSettingsButtonPausesPlayback() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        click(m.btnPlay);
        QVERIFY(m.tmrPlay->isActive());
        QString status;
        bool playing = true;
        bool formOpen = false;
        // The zero-time timer is queued before the click and fires inside the modal form's event
        // loop: it records the state while the form is open, then presses Cancel so btnGPSClick
        // returns.
        QTimer::singleShot(0, &m, [&] {
            auto* form = m.findChild<TGPS_setting*>();
            formOpen = form && form->isVisible();
            status = m.lblStatus->text();
            playing = m.tmrPlay->isActive();
            if (form) form->setting_Cannel->click();
        });
        m.btnGPSClick(m.btnGPS);
        QVERIFY(formOpen);
        QCOMPARE(status, QStringLiteral("PAUSE"));
        QVERIFY(!playing);
        // After the form closes, playback stays paused and the play button keeps its Play face.
        QCOMPARE(m.btnPlay->faceNumber(), int(SkinFace::Play));
    }

    void onlyNormalForwardPlaybackSounds_data() {
        // P clicks Play, F Fast and S Slow, in order; opens is how many times the output must open
        // when one block arrives.
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<int>("opens");
        QTest::newRow("stopped") << "" << 0;
        QTest::newRow("playing at normal speed") << "P" << 1;
        QTest::newRow("fast forward") << "PF" << 0;
        QTest::newRow("backward") << "PS" << 0;
        QTest::newRow("slow motion") << "PPF" << 0;
        QTest::newRow("paused") << "PP" << 0;
        QTest::newRow("playing again after a pause") << "PPP" << 1;
    }

    void onlyNormalForwardPlaybackSounds() {
        QFETCH(QString, buttons);
        QFETCH(int, opens);
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        for (QChar button : buttons) {
            if (button == 'P') click(m.btnPlay);
            if (button == 'F') click(m.btnFast);
            if (button == 'S') click(m.btnSlow);
        }
        // Clears calls made while starting and clicking, so only PlayAudioBlock's opens are
        // counted; AudioBuffer must hold the block in every row, sounding or not.
        sound(m).forgetCalls();
        const QByteArray block(800, '\x55');
        m.PlayAudioBlock(int(block.size()), block);
        // The :: reaches the helper, which the int named opens hides here.
        QCOMPARE(::opens(sound(m)), opens);
        QCOMPARE(m.Audio.AudioBuffer, block);
    }

    void withoutAnOutputPlaybackGoesOnSilently() {
        shell::StartForms forms = start();
        TMarlet& m = *forms.marlet;
        // With opening refused, PlayAudioBlock returns -1, WaveOut stays 0 and play carries on.
        sound(m).refuseOpen(true);
        click(m.btnPlay);
        const QByteArray block(800, '\x55');
        QCOMPARE(m.PlayAudioBlock(int(block.size()), block), -1);
        QVERIFY(m.tmrPlay->isActive());
        QCOMPARE(m.lblStatus->text(), QStringLiteral("PLAY"));
        QCOMPARE(m.Audio.WaveOut, uintptr_t(0));
    }

    void stopAndShutdownCloseTheOutputWithoutAMessage() {
        // The script records any message box; the inner scope destroys the forms, so the
        // shutdown's close happens before the check that none was shown.
        ui::MessageBoxScript boxes;
        {
            shell::StartForms forms = start();
            TMarlet& m = *forms.marlet;
            // The first picture's fetch handed its block's sound over, but nothing plays while stopped.
            QCOMPARE(m.Audio.WaveOut, uintptr_t(0));
            // Closing with nothing open returns 0.
            QCOMPARE(m.CloseAudioDevice(), 0);
            click(m.btnPlay);
            const QByteArray block(800, '\x55');
            // At normal forward speed the block opens the output, returning 0 and setting WaveOut.
            QCOMPARE(m.PlayAudioBlock(int(block.size()), block), 0);
            QVERIFY(m.Audio.WaveOut != 0);
            // Stop closes the output: WaveOut returns to 0 and the last recorded call is Close,
            // after which a second close also returns 0.
            click(m.btnStop);
            QCOMPARE(m.Audio.WaveOut, uintptr_t(0));
            QCOMPARE(sound(m).calls().back().kind, NullAudioOut::CallKind::Close);
            QCOMPARE(m.CloseAudioDevice(), 0);
        }
        QVERIFY(boxes.shown().empty());
    }
};

int main(int argc, char** argv) {
    // The test runs under the application's own QuillonApplication rather than a bare test
    // application; qExec then runs every private slot in turn.
    shell::QuillonApplication application(argc, argv);
    PlaybackFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlaybackFormTest.moc"
