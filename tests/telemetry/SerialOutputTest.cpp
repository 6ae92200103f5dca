// The NMEA output end to end: socat makes pseudo-terminal pairs, one end of
// which QUILLON_SERIAL_PORTS names as Com3; the sample journey's pictures,
// read through the disk tool as the picture fetch reads them, go out as
// sentences that an NMEA parser and a GPS decoder accept at the other end.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include "shell/QuillonApplication.h"
#include "shell/StartForms.h"
#include "storage/MemoryStream.h"
#include "storage/TNoxTool.h"
#include "telemetry/NmeaOutput.h"
#include "telemetry/TGPS_setting.h"
#include "telemetry/TTVehicleStatusForm.h"
#include "tests/telemetry/PictureBytes.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

// Drives the running start forms against real pseudo-terminals to check their NMEA output.
// initTestCase starts socat, writes the sample journey to a disk image named by QUILLON_DRIVES,
// and keeps each picture's sector. Each test then names one terminal end as Com3, writes a
// settings file and builds the start forms from it. Moving the picture slider makes the forms
// fetch and decode pictures and send sentences. The test reads those at the other end and checks
// them with pynmea2 and gpsdecode. kJourneySeconds is how many CRLF-ended sentences playing the
// whole journey must produce.
constexpr int kJourneySeconds = 12;

// Both ends of a pseudo-terminal pair made by socat, as links in a folder.
class TerminalPair {
public:
    // Starts socat with two raw, echo-less pty ends linked at the given paths. It then polls every
    // 50 ms, up to 100 times (about 5 seconds), until both links exist. It returns false if either
    // link is still missing, so initTestCase fails at once instead of the later tests.
    bool start(const QString& first, const QString& second) {
        first_ = first;
        second_ = second;
        socat_.start(QStringLiteral(SOCAT_PROGRAM),
                     {QStringLiteral("pty,raw,echo=0,link=") + first, QStringLiteral("pty,raw,echo=0,link=") + second});
        for (int wait = 0; wait < 100 && !(QFileInfo::exists(first) && QFileInfo::exists(second)); ++wait)
            QTest::qWait(50);
        return QFileInfo::exists(first) && QFileInfo::exists(second);
    }
    // Stops socat so both terminals and their links go away with the pair, waiting at most 3
    // seconds for it to exit.
    ~TerminalPair() {
        socat_.terminate();
        socat_.waitForFinished(3000);
    }

private:
    QProcess socat_;
    QString first_;
    QString second_;
};

// Runs a checking program with the given file as its standard input and waits up to 30 seconds. A
// crash or kill gives exit code -1 rather than a meaningless code. Stdout and stderr are joined so
// a failing check can print both as its message.
QByteArray runJudge(const QString& program, const QStringList& arguments, const QString& inputFile, int* exitCode) {
    QProcess judge;
    judge.setStandardInputFile(inputFile);
    judge.start(program, arguments);
    judge.waitForFinished(30000);
    *exitCode = judge.exitStatus() == QProcess::NormalExit ? judge.exitCode() : -1;
    return judge.readAllStandardOutput() + judge.readAllStandardError();
}

}  // namespace

class SerialOutputTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    TerminalPair pair_;
    QString com3_;
    QString reader_;
    std::vector<uint32_t> journeySectors_;

    // Truncates and rewrites the settings file, then builds the start forms reading and writing
    // that same file, so each test starts from exactly the keys it passes.
    shell::StartForms startedWith(const QByteArray& settings) {
        QFile file(settingsPath());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(settings);
        file.close();
        return shell::createStartForms(shell::SettingsLocation{settingsPath(), settingsPath()});
    }
    QString settingsPath() const { return folder_.filePath(QStringLiteral("Quillon.ini")); }

    // The value is "::" followed by the path, which the forms resolve as Com3. It must be set
    // before the forms are built, because start-up already opens the saved port.
    void useAsCom3(const QString& path) {
        qputenv("QUILLON_SERIAL_PORTS", QFile::encodeName(QStringLiteral("::") + path));
    }

    // Moves the position over every picture of the journey, the recording the
    // start-up selected: the picture fetch reads each and decodes its GPS.
    void playJourney(TMarlet& m) {
        // The slider must start at 0, so stepping from 1 to the maximum changes the value at every
        // step and visits each later position. Events are processed after each step so the fetch
        // and the port's writes run before the next.
        QCOMPARE(m.tbPicSel->minimum(), 0);
        for (int position = 1; position <= m.tbPicSel->maximum(); ++position) {
            m.tbPicSel->setValue(position);
            QCoreApplication::processEvents();
        }
    }

    // Collects output until it holds the wanted number of newlines or 100 waits of 50 ms pass.
    // Processing events each round lets the forms' serial port, which lives in this process, push
    // its buffered bytes to the terminal. On timeout the result has fewer lines, which the
    // caller's count check then reports.
    QByteArray linesFrom(QSerialPort& reader, int lines) {
        QByteArray received;
        for (int wait = 0; wait < 100 && received.count('\n') < lines; ++wait) {
            reader.waitForReadyRead(50);
            QCoreApplication::processEvents();
            received += reader.readAll();
        }
        return received;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // Making the temporary folder current keeps anything written to relative paths inside it.
        QVERIFY(QDir::setCurrent(folder_.path()));
        com3_ = folder_.filePath(QStringLiteral("com3"));
        reader_ = folder_.filePath(QStringLiteral("reader"));
        // com3_ is the end the program writes to; reader_ is the end the tests read.
        QVERIFY(pair_.start(com3_, reader_));

        const std::string disk = folder_.filePath(QStringLiteral("journey.img")).toStdString();
        // Writes the sample journey into a disk image and keeps every picture's sector in block
        // order; the worker-thread test reads the first of them directly.
        mediawriter::DefaultDiskWriter writer(disk);
        const mediawriter::WrittenRecording journey = writer.area1().addRecording(mkdisk::sampleJourney());
        writer.finish();
        for (const auto& block : journey.blocks)
            for (const auto& picture : block.pictures) journeySectors_.push_back(picture.sector);
        // Set once for the whole test case, so every start-up opens this image as its drive.
        qputenv("QUILLON_DRIVES", QByteArray::fromStdString(disk));
    }

    void theJourneyGoesOutAsNmeaSentences() {
        useAsCom3(com3_);
        QSerialPort reader(reader_);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        // GPS_Comport=2 shows as Com3 and GPS_Rate=2 as 4800,n,8,1, matching the port checks below
        // and the keys saved by the OK test.
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=1\nGPS_Comport=2\nGPS_Rate=2\n");
        TMarlet& m = *forms.marlet;
        const QSerialPort* port = m.Telemetry.Output.port();
        QVERIFY(port);
        QCOMPARE(port->baudRate(), 4800);
        QCOMPARE(port->dataBits(), QSerialPort::Data8);
        QCOMPARE(port->parity(), QSerialPort::NoParity);
        QCOMPARE(port->stopBits(), QSerialPort::OneStop);
        QCOMPARE(port->flowControl(), QSerialPort::NoFlowControl);

        m.show();
        playJourney(m);
        // The vehicle window and speed label are visible after playback, so the decoded fixes
        // reached the forms as well as the port.
        QVERIFY(forms.vehicleStatus->isVisible());
        QVERIFY(m.speed->isVisible());
        // The bytes are saved to a file because both checkers read them on standard input.
        const QByteArray received = linesFrom(reader, kJourneySeconds);
        QCOMPARE(received.count("\r\n"), kJourneySeconds);
        const QString sentences = folder_.filePath(QStringLiteral("journey.nmea"));
        QFile file(sentences);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(received);
        file.close();

        int exitCode = 0;
        // The script splits on CRLF and drops the empty piece after the last ending. It parses
        // each line with checksum checking and prints the count. A parse error raises, so a
        // non-zero exit carries the traceback as the message.
        const QByteArray parsed =
            runJudge(QStringLiteral(PYTHON_PROGRAM),
                     {QStringLiteral("-c"), QStringLiteral("import sys, pynmea2\n"
                                                           "lines = sys.stdin.read().split('\\r\\n')[:-1]\n"
                                                           "for line in lines: pynmea2.parse(line, check=True)\n"
                                                           "print(len(lines))\n")},
                     sentences, &exitCode);
        QVERIFY2(exitCode == 0, parsed.constData());
        QCOMPARE(parsed.trimmed(), QByteArray::number(kJourneySeconds));

        const QByteArray fixes =
            runJudge(QStringLiteral(GPSDECODE_PROGRAM), {QStringLiteral("-d")}, sentences, &exitCode);
        QCOMPARE(exitCode, 0);
        // gpsdecode -d prints JSON reports, and at least kJourneySeconds - 1 TPV reports are
        // required. 25°03.0412' is 25 + 3.0412/60 ≈ 25.0507 degrees and 121°30.5000' ≈ 121.5083,
        // hence the two prefixes.
        QVERIFY2(fixes.count("\"class\":\"TPV\"") >= kJourneySeconds - 1, fixes.constData());
        QVERIFY2(fixes.contains("\"lat\":25.05") && fixes.contains("\"lon\":121.5"), fixes.constData());
    }

    void okOpensTheTypedPortAndTheSettingsKeepIt() {
        useAsCom3(com3_);
        {
            // The forms live only inside this block, so the settings file is read after they are
            // gone.
            shell::StartForms forms = startedWith("[Settings]\nGPS_State=0\n");
            QCOMPARE(forms.marlet->Telemetry.GpsPort(), telemetry::GpsPortState::Closed);
            TGPS_setting form(nullptr, forms.marlet->gpsSettingTargets());
            form.rbGPS_ON->click();
            form.ComPort->setEditText(QStringLiteral("Com3"));
            form.BaudRate->setEditText(QStringLiteral("4800,n,8,1"));
            // Typing Com3 and 4800,n,8,1 and pressing OK must open the port and save GPS_Comport=2
            // and GPS_Rate=2, the keys the journey test starts from.
            form.setting_OKClick(form.setting_OK);
            QCOMPARE(form.LabSetCommState->text(), QStringLiteral("GPS : On ( Com3 - 4800,n,8,1 )"));
            QCOMPARE(forms.marlet->Telemetry.GpsPort(), telemetry::GpsPortState::Open);
        }
        QSettings saved(settingsPath(), QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Settings/GPS_State")).toInt(), 1);
        QCOMPARE(saved.value(QStringLiteral("Settings/GPS_Comport")).toInt(), 2);
        QCOMPARE(saved.value(QStringLiteral("Settings/GPS_Rate")).toInt(), 2);
    }

    void aWorkerThreadWritesThroughThePort() {
        useAsCom3(com3_);
        QSerialPort reader(reader_);
        QVERIFY(reader.open(QIODevice::ReadOnly));
        shell::StartForms forms = startedWith("[Settings]\nGPS_State=1\nGPS_Comport=2\nGPS_Rate=2\n");
        MemoryStream stream;
        TRecordingFacts facts;
        // Reads the journey's first picture from drive 0 through the disk tool, as the picture
        // fetch does, then decodes it on another thread. The false argument is the
        // exported-picture mode, which must still send the sentence.
        QVERIFY(NoxTool.ReadPicture(0, journeySectors_.front(), stream, facts) >= 0);
        std::thread worker([&] { forms.marlet->ReadPictureGps(std::span(stream.data(), stream.size()), false); });
        worker.join();
        const QByteArray received = linesFrom(reader, 1);
        // The fix is 25°03.0412' N, 121°30.5000' E; only the text before the checksum is compared.
        QVERIFY2(received.startsWith("$GPRMC,083000.000,A,2503.0412,N,12130.5000,E,19.71,0,090306,,,A*"),
                 received.constData());
        // The vehicle window updates on the GUI thread, so it is polled with the event loop
        // running.
        QTRY_VERIFY(forms.vehicleStatus->isVisible());
    }

    void anEndNeverReadStallsNothing() {
        // Nobody reads the other end of this second pair, so the terminal's buffer fills up.
        TerminalPair unread;
        const QString end = folder_.filePath(QStringLiteral("stalled"));
        QVERIFY(unread.start(end, folder_.filePath(QStringLiteral("unread"))));
        useAsCom3(end);
        telemetry::NmeaOutput output;
        QVERIFY(output.open(QStringLiteral("Com3"), QStringLiteral("4800,n,8,1")));
        const std::string sentence = "$GPRMC,083000.000,A,2503.0412,N,12130.5000,E,19.71,0,090306,,,A*7F\r\n";
        // 20000 sentences of 68 bytes make 1,360,000 bytes, far more than the terminal takes.
        // Events run every 100 sends so the port keeps trying to write.
        for (int n = 0; n < 20000; ++n) {
            output.send(sentence);
            if (n % 100 == 0) QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        // The terminal is full and the port holds what it could not take,
        // but no more than a queue's worth.
        QVERIFY(output.port()->bytesToWrite() > 0);
        // The pending bytes may pass kQueueBytes only by less than one sentence, so what the
        // terminal refuses is not kept without limit.
        QVERIFY(output.port()->bytesToWrite() < telemetry::NmeaOutput::kQueueBytes + qint64(sentence.size()));
    }

    void aPathThatIsNoTerminalFails() {
        const QString regular = folder_.filePath(QStringLiteral("regular"));
        QFile(regular).open(QIODevice::WriteOnly);
        const QString fifo = folder_.filePath(QStringLiteral("fifo"));
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
        // Neither a regular file nor a FIFO is a terminal. Start-up must report Failed, OK must
        // say fail, and playing the journey must write nothing, which the regular file's size of 0
        // confirms at the end.
        for (const QString& path : {regular, fifo}) {
            useAsCom3(path);
            shell::StartForms forms = startedWith("[Settings]\nGPS_State=1\nGPS_Comport=2\nGPS_Rate=2\n");
            TMarlet& m = *forms.marlet;
            QCOMPARE(m.Telemetry.GpsPort(), telemetry::GpsPortState::Failed);
            TGPS_setting form(nullptr, m.gpsSettingTargets());
            form.setting_OKClick(form.setting_OK);
            QCOMPARE(form.LabSetCommState->text(), QStringLiteral("GPS : fail"));
            playJourney(m);
        }
        QCOMPARE(QFileInfo(regular).size(), 0);
    }
};

int main(int argc, char** argv) {
    // The application object must exist before the tests build any widget.
    shell::QuillonApplication application(argc, argv);
    SerialOutputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SerialOutputTest.moc"
