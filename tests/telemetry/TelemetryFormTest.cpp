// The telemetry forms on the offscreen platform: the GPS settings form, the
// vehicle status window, the main form's labels, icons and vehicle window
// driven by decoded pictures (also from a worker thread), and the overlay
// drawn into saved pictures.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <thread>

#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "shell/common/SkinImage.h"
#include "shell/common/SkinLabel.h"
#include "telemetry/NmeaOutput.h"
#include "telemetry/SnapshotOverlay.h"
#include "telemetry/TGPS_setting.h"
#include "telemetry/TTVehicleStatusForm.h"
#include "telemetry/VehicleRecord.h"
#include "tests/telemetry/PictureBytes.h"
#include "tools/mediawriter/VodWriter.h"

namespace {

using namespace telemetry_test;

// Tests the telemetry forms on the offscreen platform in two ways. The settings form runs alone
// against a GpsSettings struct: it shows those fields when built and writes back to them on OK or
// on a unit change. The full start forms are built from a settings file and fed pictures from the
// test helpers. ReadPictureGps decodes each picture into the telemetry state, which ShowGpsInfo,
// the vehicle window and DrawSnapshotOverlay then show. initTestCase empties QUILLON_SERIAL_PORTS,
// and journeyFix is the one fix that pictures, files and expected texts all share.
struct GpsSettings {
    int32_t GpsState = 0;
    int32_t SpeedInMph = 0;
    int32_t GpsComPort = 0;
    // Rate index 1 by default; index 2 is 4800,n,8,1, as the OK test shows.
    int32_t GpsBaudRate = 1;
    // Built with no parent; each settings-form test opens and closes this output directly.
    telemetry::NmeaOutput output{nullptr};
    // Counts calls of the hide callback passed in targets(), so a test can check the labels were
    // hidden exactly once.
    int labelsHidden = 0;

    // Hands the form these fields, the output and a counting callback; the tests compare the
    // fields after OK. The callback captures this, so the struct must outlive the form.
    telemetry::GpsSettingTargets targets() {
        return {GpsState, SpeedInMph, GpsComPort, GpsBaudRate, output, [this] { ++labelsHidden; }};
    }
};

mediawriter::GpsFix journeyFix() {
    // The windows read this back as 12/31/2005 08:30:15, with 25.03.0412 N, 121.30.5000 E and 36.5
    // as the speed.
    mediawriter::GpsFix fix;
    fix.time = {2005, 31, 12, 30, 8, 0, 15};
    fix.latitudeDegrees = 25;
    fix.latitudeMinutes = 3;
    fix.latitudeFraction = 412;
    fix.longitudeDegrees = 121;
    fix.longitudeMinutes = 30;
    fix.longitudeFraction = 5000;
    fix.speedKmPerHour = 36.5;
    fix.rpm = 2100;
    fix.signals50 = 0x10;
    fix.signals51 = 0x08;
    fix.vehicleId = "QL-7781";
    fix.driverId = "D-0042";
    return fix;
}

// The picture record with the recorder time of the journey's fix (bytes 12 to 19).
Bytes atJourneyTime(Bytes picture) {
    const TRecTime time = journeyFix().time;
    // The stamp is the year low byte, then its high byte, day, month, minute, hour, a zero and the
    // second, so 2005 gives bytes 213 and 7.
    const uint8_t stamp[8] = {uint8_t(time.Year), uint8_t(time.Year >> 8), time.Day, time.Month,
                              time.Minute,         time.Hour,              0,        time.Second};
    std::copy(std::begin(stamp), std::end(stamp), picture.begin() + 12);
    return picture;
}

// The number of pixels in a rectangle that are not black.
int litPixels(const QImage& image, QRect area) {
    int lit = 0;
    // Both edges are inclusive, as QRect's bottom and right are, so a rectangle of height 23
    // covers exactly 23 rows.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) lit += image.pixel(x, y) != qRgb(0, 0, 0);
    return lit;
}

}  // namespace

class TelemetryFormTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    shell::StartForms startedWith(const QByteArray& settings) {
        const QString path = folder_.filePath(QStringLiteral("Quillon.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(settings);
        file.close();
        shell::StartForms forms = shell::createStartForms(shell::SettingsLocation{path, path});
        // Showing the main form and running pending events lets later visibility checks see the
        // shown state.
        forms.marlet->show();
        QCoreApplication::processEvents();
        return forms;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        QVERIFY(QDir::setCurrent(folder_.path()));
        // With an empty port list no Com name is backed by a device, so every port open fails.
        qputenv("QUILLON_SERIAL_PORTS", "");
    }

    // Each row holds saved state, port index, rate index and unit, plus what the form must show.
    // The port reads Com(index + 1), so 4 shows Com5 and 11 shows Com12.
    void settingsFormOpensWhatTheSettingsSay_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("speedInMph");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("unit");
        QTest::newRow("off") << 0 << 4 << 2 << 0 << false << "Km/H";
        QTest::newRow("on, no such port") << 1 << 11 << 2 << 1 << true << "MPH";
        QTest::newRow("an unknown speed unit reads Km/H") << 0 << 0 << 1 << 5 << false << "Km/H";
    }

    void settingsFormOpensWhatTheSettingsSay() {
        QFETCH(int, state);
        QFETCH(int, comPort);
        QFETCH(int, rate);
        QFETCH(int, speedInMph);
        QFETCH(bool, on);
        QFETCH(QString, unit);
        GpsSettings settings{.GpsState = state, .SpeedInMph = speedInMph, .GpsComPort = comPort, .GpsBaudRate = rate};
        TGPS_setting form(nullptr, settings.targets());
        QCOMPARE(form.rbGPS_ON->isChecked(), on);
        QCOMPARE(form.ComPort->isEnabled(), on);
        QCOMPARE(form.BaudRate->isEnabled(), on);
        QCOMPARE(form.ComPort->currentText(), QStringLiteral("Com%1").arg(comPort + 1));
        QCOMPARE(form.BaudRate->currentIndex(), rate);
        QCOMPARE(form.SpeedUnit->currentText(), unit);
        // The start-up form tries the saved port only while the output is on,
        // and reports nothing.
        QCOMPARE(settings.output.GpsPort(), on ? telemetry::GpsPortState::Failed : telemetry::GpsPortState::Closed);
        QVERIFY(form.LabSetCommState->text().isEmpty());
    }

    void okWithAPortThatCannotOpenSaysFailAndKeepsTheOutputOn() {
        GpsSettings settings;
        TGPS_setting form(nullptr, settings.targets());
        // A 1 ms countdown step lets the Ok countdown finish and the form close within
        // QTRY_VERIFY's wait.
        form.setCountdownStepMs(1);
        form.show();
        form.rbGPS_ON->click();
        QVERIFY(form.ComPort->isEnabled());
        form.ComPort->setEditText(QStringLiteral("Com12"));
        form.BaudRate->setEditText(QStringLiteral("4800,n,8,1"));
        // Com12 has no device, yet OK saves index 11 and rate 2 and keeps the output on in the
        // Failed state. The button is disabled while it counts down from 3 before accepting.
        form.setting_OK->click();
        QCOMPARE(form.LabSetCommState->text(), QStringLiteral("GPS : fail"));
        QCOMPARE(settings.GpsState, 1);
        QCOMPARE(settings.GpsComPort, 11);
        QCOMPARE(settings.GpsBaudRate, 2);
        QCOMPARE(settings.output.GpsPort(), telemetry::GpsPortState::Failed);
        QVERIFY(!form.setting_OK->isEnabled());
        QCOMPARE(form.setting_OK->text(), QStringLiteral("Ok ( 3 )"));
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));

        // A malformed name, a device path and Com0 are each refused by open.
        for (const char* typed : {"COM3x", "/dev/ttyS0", "Com0"}) {
            QVERIFY(!settings.output.open(QString::fromLatin1(typed), QStringLiteral("4800,n,8,1")));
        }
    }

    void okWithOffClosesThePortAndHidesTheLabels() {
        GpsSettings settings{.GpsState = 1};
        TGPS_setting form(nullptr, settings.targets());
        // Switching off disables the port and rate boxes. OK must then save state 0, call the hide
        // callback once and close the output.
        form.rbGPS_OFF->click();
        QVERIFY(!form.ComPort->isEnabled());
        form.setting_OKClick(form.setting_OK);
        QCOMPARE(settings.GpsState, 0);
        QCOMPARE(settings.labelsHidden, 1);
        QCOMPARE(settings.output.GpsPort(), telemetry::GpsPortState::Closed);
        QCOMPARE(form.LabSetCommState->text(), QStringLiteral("GPS : Off"));
    }

    void theSpeedUnitChangesAtOnceAndCancelKeepsIt() {
        GpsSettings settings;
        TGPS_setting form(nullptr, settings.targets());
        form.show();
        // The unit handler writes SpeedInMph at once, so Cancel afterwards keeps the new unit and
        // leaves the GPS state alone.
        form.SpeedUnit->setCurrentIndex(1);
        form.SpeedUnitChange(form.SpeedUnit);
        QCOMPARE(settings.SpeedInMph, 1);
        form.setting_Cannel->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(settings.SpeedInMph, 1);
        QCOMPARE(settings.GpsState, 0);
    }

    void vehicleWindowShowsARecord_data() {
        QTest::addColumn<bool>("south");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("mph");
        QTest::addColumn<int>("doors");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("velocity");
        QTest::addColumn<QString>("unit");
        // 452 reads 45.2 and 0 reads 0.0, each padded to five characters; with MPH, 800 reads
        // 50.0. Doors is a bit mask: 1 for door 1, 2 for door 2.
        QTest::newRow("south and west") << true << 452 << false << 0 << " 25.03.0412 S"
                                        << " 45.2"
                                        << "Km/H";
        QTest::newRow("standing still") << false << 0 << false << 1 << " 25.03.0412 N"
                                        << "  0.0"
                                        << "Km/H";
        QTest::newRow("in MPH, both doors open") << false << 800 << true << 3 << " 25.03.0412 N"
                                                 << " 50.0"
                                                 << "MPH";
    }

    void vehicleWindowShowsARecord() {
        QFETCH(bool, south);
        QFETCH(int, speed);
        QFETCH(bool, mph);
        QFETCH(int, doors);
        QFETCH(QString, latitude);
        QFETCH(QString, velocity);
        QFETCH(QString, unit);
        TTVehicleStatusForm window;
        QVERIFY(!window.isVisible());
        // Before any record, door 1 shows its off picture.
        QVERIFY(window.car_door1_off->isVisibleTo(&window) && !window.car_door1->isVisibleTo(&window));
        CVehicleRecordDataObj record;
        // One south flag sets both hemispheres here, so the south row expects S in the latitude
        // and W at the end of the longitude.
        record.SetLatitude(25, 3, 4, 12, south);
        record.SetLongitude(121, 30, 50, 0, south);
        record.SetSpeed(speed);
        record.SetRpm(0);
        record.SetDoors(uint32_t(doors));
        record.SetLeftIndicator(true);
        record.SetVehicleId("QL-7781");
        // RPM text is set first so the check below proves the record's 0 replaces it.
        window.labRPM->setText(QStringLiteral("2100"));
        window.ShowVehicleRecord(record, mph);
        QVERIFY(window.isVisible());
        QCOMPARE(window.labLatitude->text(), latitude);
        QCOMPARE(window.labLongitude->text().endsWith(south ? QLatin1Char('W') : QLatin1Char('E')), true);
        QCOMPARE(window.labVelocity->text(), velocity);
        QCOMPARE(window.Label1->text(), unit);
        QCOMPARE(window.labRPM->text(), QStringLiteral("0"));
        QCOMPARE(window.labVehicleId->text(), QStringLiteral("QL-7781"));
        QCOMPARE(window.car_door1->isVisible(), (doors & 1) != 0);
        QCOMPARE(window.car_door2->isVisible(), (doors & 2) != 0);
        QCOMPARE(window.car_door1_off->isVisible(), (doors & 1) == 0);
        QVERIFY(window.car_left->isVisible() && !window.car_left_off->isVisible());
        QVERIFY(!window.car_right->isVisible() && window.car_right_off->isVisible());

        // The button only hides the window; the next record shows it again.
        window.Button1->click();
        QVERIFY(!window.isVisible());
        window.ShowVehicleRecord(record, mph);
        QVERIFY(window.isVisible());
    }

    void aDecodedPictureShowsInBothWindows() {
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=0\n[State]\nTime_Stamp=1\n");
        TMarlet& m = *forms.marlet;
        // Telemetry is switched on directly although the settings say off, so the main form's
        // labels appear.
        m.Telemetry.GpsState = 1;
        m.Position.VideoStandard = 1;
        // The label still shows the picture before: the window takes the time of the record's own picture.
        m.lblPicTime->setText(QStringLiteral("12/31/2005  08:30:14"));
        // Flags 9 give, as the checks below show, the stop and right icons but not the left one.
        QVERIFY(m.ReadPictureGps(atJourneyTime(gpsPicture(mediawriter::recordPayload(journeyFix()), 9)), true));
        m.ShowGpsInfo();
        QCOMPARE(m.speed->text(), QStringLiteral("36.5 Km/H"));
        QCOMPARE(m.Latitude->text(), QStringLiteral("Lat  25.03.0412 N"));
        QCOMPARE(m.Longitude->text(), QStringLiteral("Lon 121.30.5000 E"));
        QVERIFY(m.speed->isVisible() && m.Latitude->isVisible() && m.Longitude->isVisible());
        QVERIFY(m.iconStop->isVisible() && m.iconRight->isVisible() && !m.iconLeft->isVisible());
        TTVehicleStatusForm& window = *forms.vehicleStatus;
        QVERIFY(window.isVisible());
        QCOMPARE(window.labDatetime->text(), QStringLiteral("12/31/2005  08:30:15"));
        QCOMPARE(window.labVelocity->text(), QStringLiteral(" 36.5"));
        QVERIFY(window.car_brake->isVisible() && window.car_started->isVisible());

        // A picture without the segment keeps the fix; signals still count.
        QVERIFY(!m.ReadPictureGps(pictureWith({}, 2), true));
        // Flags 2 carry no fix but still move the icons: stop goes off and left comes on.
        QVERIFY(!m.iconStop->isVisible() && m.iconLeft->isVisible() && m.iconRight->isVisible());
        QVERIFY(m.Telemetry.gpsValid());
        // Exported pictures leave the icons alone.
        m.ReadPictureGps(pictureWith({}, 1), false);
        QVERIFY(m.iconLeft->isVisible() && !m.iconStop->isVisible());

        // Stopping clears the fix, hides and empties the vehicle window and restores the brake's
        // off picture; ShowGpsInfo then hides the speed.
        m.ShowStoppedState();
        QVERIFY(!m.Telemetry.gpsValid());
        QVERIFY(!window.isVisible());
        QVERIFY(window.labDatetime->text().isEmpty() && window.labVehicleId->text().isEmpty());
        QVERIFY(!window.car_brake_off->isHidden() && window.car_brake->isHidden());
        m.ShowGpsInfo();
        QVERIFY(!m.speed->isVisible());
    }

    // In File Mode on a journey and a plain recording: the window shows the
    // time of the picture shown, and goes when another recording is chosen.
    void theVehicleWindowFollowsTheRecordingShown() {
        const QString files = folder_.filePath(QStringLiteral("journeys"));
        QVERIFY(QDir().mkpath(files));
        // A.VOD holds 5 pictures at 1 per second with a record fix; B.VOD is the same without GPS
        // and starts at hour 10.
        mediawriter::Recording journey;
        journey.pictures = 5;
        journey.fps = 1;
        journey.gps = mediawriter::GpsTrack{.kind = mediawriter::GpsPayloadKind::Record, .start = journeyFix()};
        mediawriter::writeVodFile((files + "/A.VOD").toStdString(), journey);
        mediawriter::Recording plain = journey;
        plain.gps.reset();
        plain.start.Hour = 10;
        mediawriter::writeVodFile((files + "/B.VOD").toStdString(), plain);

        shell::StartForms forms = startedWith(("[Settings]\nGPS_State=0\nFile_Dir=" + files + "\n").toUtf8());
        TMarlet& m = *forms.marlet;
        TTVehicleStatusForm& window = *forms.vehicleStatus;
        QCOMPARE(m.Source.CurEntry, 0);
        // Clicking the right picture moves past the first picture; the window must then show the
        // vehicle and the same time as the picture label.
        m.right_picMouseUp(m.right_pic);
        QVERIFY(m.tbPicSel->value() > 0);
        QVERIFY(window.isVisible());
        QCOMPARE(window.labVehicleId->text(), QStringLiteral("QL-7781"));
        QCOMPARE(window.labDatetime->text(), m.lblPicTime->text());
        QVERIFY2(window.labDatetime->text().endsWith(QStringLiteral(":04")), qPrintable(window.labDatetime->text()));

        // Down in the recording list selects B.VOD, which has no GPS, so the window hides and its
        // labels clear.
        m.lstvwRecKeyDown(m.lstvwRec, Qt::Key_Down);
        QCOMPARE(m.Source.CurEntry, 1);
        QVERIFY(!window.isVisible());
        QVERIFY(window.labVehicleId->text().isEmpty() && window.labDatetime->text().isEmpty());
    }

    void nothingShowsWhileTheOutputOrTheOverlayIsOff() {
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=0\n[State]\nTime_Stamp=1\n");
        TMarlet& m = *forms.marlet;
        // With GPS_State=0 the labels stay hidden even after a decoded fix; turning GPS on with
        // the overlay off must still hide them.
        m.ReadPictureGps(gpsPicture(mediawriter::recordPayload(journeyFix())), true);
        m.ShowGpsInfo();
        QVERIFY(!m.speed->isVisible() && !m.Latitude->isVisible());
        m.Telemetry.GpsState = 1;
        m.View.OsdOn = 0;
        m.ShowGpsInfo();
        QVERIFY(!m.speed->isVisible());
    }

    void aWorkerThreadDecodesAndTheGuiThreadShows() {
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=0\n");
        TMarlet& m = *forms.marlet;
        const Bytes picture = gpsPicture(mediawriter::recordPayload(journeyFix()), 8);
        bool found = false;
        // found is written on the worker and read only after join.
        std::thread worker([&] { found = m.ReadPictureGps(picture, true); });
        worker.join();
        QVERIFY(found);
        // Queued for the GUI thread, which has not run yet.
        QVERIFY(!forms.vehicleStatus->isVisible());
        QVERIFY(!m.iconRight->isVisible());
        QTRY_VERIFY(forms.vehicleStatus->isVisible());
        QTRY_VERIFY(m.iconRight->isVisible());
        QCOMPARE(forms.vehicleStatus->labVehicleId->text(), QStringLiteral("QL-7781"));
        // The RPM of journeyFix, 2100, is kept in the decode state.
        QCOMPARE(m.Telemetry.decodeState().GpsRecord.Rpm, 2100);
    }

    void theOverlayDrawsTheSignalsAndTheFix() {
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=0\n");
        TMarlet& m = *forms.marlet;
        // Flags 1 | 8 give stop and right for the overlay; false leaves the main form's icons
        // unchanged.
        m.ReadPictureGps(gpsPicture(mediawriter::recordPayload(journeyFix()), 1 | 8), false);
        m.Telemetry.GpsState = 1;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        QImage shot(352, 288, QImage::Format_RGB32);
        shot.fill(Qt::black);
        telemetry::DrawSnapshotOverlay(shot, font, m.snapshotOverlayState());
        const int bottom = shot.height();
        QVERIFY(litPixels(shot, QRect(120, bottom - 23, 24, 23)) > 0);  // stop
        QCOMPARE(litPixels(shot, QRect(150, bottom - 23, 24, 23)), 0);  // left is off
        QVERIFY(litPixels(shot, QRect(180, bottom - 23, 24, 23)) > 0);  // right
        QVERIFY(litPixels(shot, QRect(0, bottom - 49, 110, 12)) > 0);   // latitude line
        QVERIFY(litPixels(shot, QRect(0, bottom - 23, 110, 12)) > 0);   // speed line
        QCOMPARE(litPixels(shot, QRect(0, 0, shot.width(), bottom - 50)), 0);

        // With telemetry off both text lines must stay black, yet the stop icon is still drawn.
        m.Telemetry.GpsState = 0;
        shot.fill(Qt::black);
        telemetry::DrawSnapshotOverlay(shot, font, m.snapshotOverlayState());
        QCOMPARE(litPixels(shot, QRect(0, bottom - 49, 110, 26)), 0);
        QVERIFY(litPixels(shot, QRect(120, bottom - 23, 24, 23)) > 0);
    }

    void theSettingsButtonShowsTheFormModally() {
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=0\n");
        TMarlet& m = *forms.marlet;
        bool shown = false;
        // btnGPSClick blocks in the modal form's own event loop, so the check and the Cancel click
        // are queued on a zero timer that fires inside that loop. Without it the call would not
        // return.
        QTimer::singleShot(0, &m, [&] {
            auto* form = m.findChild<TGPS_setting*>();
            shown = form && form->isModal() && form->isVisible();
            if (form) form->setting_Cannel->click();
        });
        m.btnGPSClick(m.btnGPS);
        QVERIFY(shown);
        // After Cancel no settings form remains as a child, and the global GPS_setting points at
        // the start forms' instance.
        QVERIFY(!m.findChild<TGPS_setting*>());
        QCOMPARE(GPS_setting, forms.gpsSetting.get());
        m.btnGPSMouseDown(m.btnGPS);
        // Pressing and releasing the button swap its face between two skin numbers.
        QCOMPARE(m.btnGPS->faceNumber(), 1107);
        m.btnGPSMouseUp(m.btnGPS);
        QCOMPARE(m.btnGPS->faceNumber(), 1106);
    }
};

int main(int argc, char** argv) {
    shell::QuillonApplication application(argc, argv);
    TelemetryFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TelemetryFormTest.moc"
