// The program itself, started on the private session bus of dbus-run-session
// with the offscreen platform: what each command line does to the exit code,
// to the bus's activation file and to the window, the bus starting the
// program by its name from that file, drives that are no disk, a
// termination signal while a box of the start-up scan is open, and clients
// of the automation object (Qt's D-Bus and gdbus) driving the viewer, with
// the ends their leaving brings to each kind of start. Playback of the
// program on an X server of its own (Xvfb), driven through the automation
// object: its pace on a default-format disk and on the sample 5802 disk, and
// its run from one recording file into the next.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "tests/shell/PrivateDisplay.h"
#include "tools/mediawriter/DefaultDiskWriter.h"
#include "tools/mediawriter/Disk5802Writer.h"
#include "tools/mediawriter/Stream5802Writer.h"
#include "tools/mediawriter/VodWriter.h"
#include "tools/mkdisk/SampleMedia.h"

namespace {

constexpr const char* kServiceName = "Quillon.QRT_AI";
constexpr int kPatienceMs = 60000;

QString startupDir() { return QStringLiteral(QUILLON_STARTUP_DIR); }
// The bus was started with this data folder, so it activates from its services.
QString dataHome() { return startupDir() + QStringLiteral("/data"); }
QString serviceFile() { return dataHome() + QStringLiteral("/dbus-1/services/Quillon.QRT_AI.service"); }

bool nameOnBus() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kServiceName); }

bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(kPatienceMs);
    while (!deadline.hasExpired()) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return condition();
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A copy of the program in its own folder, so its settings file lands there.
QString installProgram(const QString& folderName) {
    const QString folder = startupDir() + QLatin1Char('/') + folderName;
    QDir(folder).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/quillon");
    EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLON_PROGRAM), program));
    return program;
}

struct Outcome {
    int exitCode = -1;
    bool windowShown = false;  // the program reached its message loop with the main window up
    QString errors;
};

// Starts the program; when its name comes onto the bus (just before its
// message loop, after the main window is shown) it is asked to end as the
// session would end it.
Outcome runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted());
    Outcome outcome;
    const bool ended = waitFor([&] {
        process.waitForFinished(0);
        return process.state() == QProcess::NotRunning || nameOnBus();
    });
    EXPECT_TRUE(ended);
    if (process.state() != QProcess::NotRunning) {
        outcome.windowShown = true;
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(kPatienceMs));
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
    return outcome;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Settings that turn the trace on, so the test can follow the start-up scan.
constexpr const char* kDebugSettings = "[Debug]\nDebug=1\n";

QProcessEnvironment withDrives(const QString& drives) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLON_DRIVES", drives);
    return environment;
}

// --- Automation clients ----------------------------------------------------------------

constexpr const char* kObjectPath = "/QRT_AI";
constexpr const char* kInterface = "Quillon.IQRT_AI";

// What a call of a member gave: its value as text, or the error's name and message.
struct Answer {
    bool ok = false;
    QString value;
    QString errorName;
    QString errorMessage;

    static Answer of(const QString& value) { return {true, value, {}, {}}; }
    static Answer failed(const QString& name, const QString& message) { return {false, {}, name, message}; }
};

// A client of the automation object, calling members by name with their
// arguments as values.
class AutomationClient {
public:
    virtual ~AutomationClient() = default;
    Answer call(const char* member, const QVariantList& arguments = {}) { return send(member, arguments); }

private:
    virtual Answer send(const char* member, const QVariantList& arguments) = 0;
};

// Qt's D-Bus on a connection of the test's (the session bus unless told),
// whose bus starts the program by its name when it is not on the bus.
class QtClient final : public AutomationClient {
public:
    explicit QtClient(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(std::move(bus)) {}

private:
    Answer send(const char* member, const QVariantList& arguments) override {
        QDBusMessage message = QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterface, member);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_.call(message, QDBus::Block, kPatienceMs);
        if (reply.type() != QDBusMessage::ReplyMessage) return Answer::failed(reply.errorName(), reply.errorMessage());
        const QVariantList values = reply.arguments();
        return Answer::of(values.isEmpty() ? QString() : values.first().toString());
    }

    QDBusConnection bus_;
};

// gdbus, a program of its own: each call is a client that comes onto the bus
// for the call and leaves it.
class GdbusClient final : public AutomationClient {
    Answer send(const char* member, const QVariantList& arguments) override {
        QStringList command = {"call",      "--session", "--dest", kServiceName, "--object-path",
                               kObjectPath, "--timeout", "120",    "--method",   QString(kInterface) + '.' + member};
        for (const QVariant& argument : arguments) {
            command << (argument.typeId() == QMetaType::QString ? "'" + argument.toString() + "'"
                                                                : argument.toString());
        }
        QProcess gdbus;
        gdbus.start(QStringLiteral("gdbus"), command);
        if (!gdbus.waitForFinished(kPatienceMs)) return {};
        const QString out = QString::fromLocal8Bit(gdbus.readAllStandardOutput()).trimmed();
        const QString err = QString::fromLocal8Bit(gdbus.readAllStandardError()).trimmed();
        if (gdbus.exitStatus() != QProcess::NormalExit || gdbus.exitCode() != 0) {
            // "Error: GDBus.Error:<name>: <message>"
            const QString error = err.section(QStringLiteral("GDBus.Error:"), 1);
            return Answer::failed(error.section(QStringLiteral(": "), 0, 0), error.section(QStringLiteral(": "), 1));
        }
        // "()", "(1,)" or "('text',)"
        QString value = out.mid(1, out.size() - 2);
        if (value.endsWith(QLatin1Char(','))) value.chop(1);
        if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        return Answer::of(value);
    }
};

// A recording of `seconds` pictures one second apart from 7 March 2006 at the hour given.
mediawriter::Recording secondsFrom(uint8_t hour, uint32_t seconds) {
    mediawriter::Recording recording;
    recording.start = {2006, 7, 3, 0, hour, 0, 0};  // Year, Day, Month, Minute, Hour, type, Second
    recording.pictures = seconds;
    recording.fps = 1;
    return recording;
}

// A folder with one recording file: a minute of pictures from 7 March 2006, 14:00:00.
QString recordingFolder(const QString& name) {
    const QString folder = startupDir() + QLatin1Char('/') + name;
    QDir(folder).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(folder));
    mediawriter::Recording minute;
    minute.start = {2006, 7, 3, 0, 14, 0, 0};  // Year, Day, Month, Minute, Hour, type, Second
    minute.pictures = 60;
    minute.fps = 1;
    mediawriter::writeVodFile(QFile::encodeName(folder + "/20060307_140000.VOD").toStdString(), minute);
    return folder;
}

// The viewer opens the folder in File Mode at a moment of its file and
// plays; a time the class library cannot build fails after Stop.
void driveTheViewer(AutomationClient& client, const QString& folder) {
    const Answer attached = client.call("Attach");
    ASSERT_TRUE(attached.ok) << attached.errorMessage.toStdString();
    EXPECT_EQ(client.call("GetState").value, "0");
    EXPECT_TRUE(client.call("SetPopMessageFlag", {0}).ok);
    EXPECT_EQ(client.call("GetPopMessageFlag").value, "0");
    const Answer opened = client.call("PlayTimeFromDir", {folder, QStringLiteral("03/07/2006 14:00:05")});
    EXPECT_TRUE(opened.ok) << opened.errorMessage.toStdString();
    EXPECT_EQ(client.call("GetState").value, "1");
    const QString shown = client.call("GetPlayTime").value;
    const QDateTime moment = QDateTime::fromString(shown, QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
    EXPECT_TRUE(moment >= QDateTime(QDate(2006, 3, 7), QTime(14, 0, 5)) &&
                moment <= QDateTime(QDate(2006, 3, 7), QTime(14, 0, 59)))
        << shown.toStdString();

    const Answer refused = client.call("SetPlayTime", {QStringLiteral("12/31/2005 24:00:00")});
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.errorName, "Quillon.Error.Exception");
    EXPECT_EQ(refused.errorMessage, "Invalid argument to time encode");
    EXPECT_EQ(client.call("GetState").value, "0");
}

// Registers the copy of the program with the bus, which then starts it for
// automation by its name.
void registerWithTheBus(const QString& program) {
    QFile::remove(serviceFile());
    ASSERT_EQ(runProgram(program, {"-RegServer"}, QProcessEnvironment::systemEnvironment()).exitCode, 0);
    QDBusConnection::sessionBus().interface()->call(QStringLiteral("ReloadConfig"));
}

bool processGone(uint pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0; }

// A session bus of the test's own: a dbus-daemon on a socket in the folder
// given, run with the environment given, which the copies it starts by
// their name inherit (as their session bus), and the test's connection to it.
class PrivateBus {
public:
    PrivateBus(const QString& folder, QProcessEnvironment environment) : socket_(folder + QStringLiteral("/bus")) {
        QFile::remove(socket_);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket_);
        daemon_.setProcessEnvironment(environment);
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {"--session", "--nofork", "--print-address=1", "--address=unix:path=" + socket_});
        if (!daemon_.waitForStarted()) return;
        waitFor([&] {
            daemon_.waitForReadyRead(50);
            address_ += QString::fromLocal8Bit(daemon_.readAllStandardOutput());
            return address_.contains(QLatin1Char('\n'));
        });
        address_ = address_.trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : connectionNames_) QDBusConnection::disconnectFromBus(name);
        end();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool started() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    // A connection of the test's to the bus, each name a client of its own.
    QDBusConnection connection(const QString& name = QStringLiteral("private-bus")) {
        if (!connectionNames_.contains(name)) connectionNames_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }
    bool nameOwned() { return connection().interface()->isServiceRegistered(kServiceName).value(); }
    // The unique name of the copy that owns the automation name; empty when none does.
    QString nameOwner() { return connection().interface()->serviceOwner(kServiceName).value(); }

    // The bus goes away, as a session's does when it ends.
    void end() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.kill();
        daemon_.waitForFinished(kPatienceMs);
        QFile::remove(socket_);
    }

private:
    QString socket_;
    QProcess daemon_;
    QString address_;
    QStringList connectionNames_;
};

// Samples, from a thread of its own until it goes, which copies of the
// program hold the drive image open, and keeps the most it saw at once.
class DriveHolders {
public:
    DriveHolders(const QString& program, const QString& image)
        : program_(QFile::encodeName(QFileInfo(program).canonicalFilePath()).toStdString()),
          image_(QFile::encodeName(QFileInfo(image).canonicalFilePath()).toStdString()),
          sampler_([this] {
              while (!done_) {
                  const int now = holdersNow();
                  if (now > most_) most_ = now;
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~DriveHolders() {
        done_ = true;
        sampler_.join();
    }
    DriveHolders(const DriveHolders&) = delete;
    DriveHolders& operator=(const DriveHolders&) = delete;

    int mostAtOnce() const { return most_; }

    // Processes come and go while they are looked at: whatever cannot be
    // read any more is passed over.
    int holdersNow() const {
        namespace fs = std::filesystem;
        std::error_code error;
        int holders = 0;
        for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
            std::error_code gone;
            if (fs::read_symlink(process->path() / "exe", gone) != program_) continue;
            for (fs::directory_iterator descriptor(process->path() / "fd", gone); !gone && descriptor != end;
                 descriptor.increment(gone)) {
                if (fs::read_symlink(descriptor->path(), gone) == image_) {
                    ++holders;
                    break;
                }
            }
        }
        return holders;
    }

private:
    const std::filesystem::path program_;
    const std::filesystem::path image_;
    std::atomic<bool> done_{false};
    std::atomic<int> most_{0};
    std::thread sampler_;
};

// The client of the kill test: it takes the object and waits to be killed.
int holdTheObject() {
    if (!QtClient().call("Attach").ok) return 1;
    std::printf("attached\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
}

constexpr const char* kHoldSwitch = "--hold-the-object";

}  // namespace

// Starts the program on the drive image in its folder and waits until the
// 5802 check has said "OK": the scan or the box comes right after.
void startUntilThe5802CheckPasses(QProcess& process, const QString& program, const QString& image, int pollMs) {
    process.setProcessEnvironment(withDrives(image));
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted());
    QString errors;
    const bool recognised = waitFor([&] {
        process.waitForReadyRead(pollMs);
        errors += QString::fromLocal8Bit(process.readAllStandardError());
        return errors.contains("check 5802/5805/5808") && errors.contains("OK \n");
    });
    ASSERT_TRUE(recognised) << errors.toStdString();
}

// Sends SIGTERM and expects a normal end with the settings written; a
// program still running after all our patience is killed. What is left on
// its standard error is returned.
QString expectSigtermEnds(QProcess& process, const QString& settings) {
    process.terminate();
    const bool ended = process.waitForFinished(kPatienceMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(kPatienceMs);
    }
    EXPECT_TRUE(ended) << "still running after SIGTERM";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    const QString written = readAll(settings);
    EXPECT_TRUE(written.contains("[Settings]") && written.contains("Shot_Dir=")) << written.toStdString();
    return QString::fromLocal8Bit(process.readAllStandardError());
}

// How many bytes the process has read from files so far.
qint64 bytesRead(const QProcess& process) {
    QFile io(QStringLiteral("/proc/%1/io").arg(process.processId()));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

// A FIFO named as a drive used to stall the start-up scan in open() for ever.
TEST(Startup, AFifoNamedAsADriveIsNoDiskAndStartUpCompletes) {
    const QString program = installProgram(QStringLiteral("fifo"));
    const QString folder = QFileInfo(program).path();
    const QString fifo = folder + QStringLiteral("/drive.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString drives;
        int fifoDrive;
    };
    const Case cases[] = {
        {.name = "drive 0", .drives = fifo, .fifoDrive = 0},
        {.name = "drive 1", .drives = QStringLiteral(":") + fifo, .fifoDrive = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(folder + QStringLiteral("/quillon.ini"), kDebugSettings);
        const Outcome outcome = runProgram(program, {}, withDrives(c.drives));
        EXPECT_TRUE(outcome.windowShown);
        EXPECT_EQ(outcome.exitCode, 0);
        const QString drive = QString::number(c.fifoDrive);
        EXPECT_TRUE(
            outcome.errors.contains("drive " + drive + ": " + fifo + " is neither a block device nor a disk image"))
            << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains("device " + drive + " : no disk")) << outcome.errors.toStdString();
    }
}

// A recognised disk without entries opens "No record exists in Disk 0" during
// the start-up scan; SIGTERM closes that box and then the main form, and the
// settings are written back.
TEST(Startup, SigtermWhileAStartUpBoxIsOpenEndsTheProgramAndWritesTheSettings) {
    const QString program = installProgram(QStringLiteral("box"));
    const QString folder = QFileInfo(program).path();
    const QString image = folder + QStringLiteral("/signature-only.img");
    QByteArray sector(512, '\0');
    sector[0] = 0x03;
    sector[1] = 0x12;
    sector[2] = 0x11;
    sector[3] = 0x11;
    writeText(image, sector);
    const QString settings = folder + QStringLiteral("/quillon.ini");
    writeText(settings, kDebugSettings);

    QProcess process;
    // The 5802 check's "OK" comes right before the list is loaded and the box opens.
    ASSERT_NO_FATAL_FAILURE(startUntilThe5802CheckPasses(process, program, image, 50));
    expectSigtermEnds(process, settings);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(readAll(settings).contains("[Debug]\nDebug=1")) << readAll(settings).toStdString();
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
}

// A 5802 disk whose chain holds two million headers (at least 1 GB of
// reading) keeps the start-up scan walking for a long while; SIGTERM during
// the walk stops it, rather than waiting for it to end, and the program ends
// with its settings written.
TEST(Startup, SigtermDuringALongScanStopsTheWalkAndEndsTheProgram) {
    const QString program = installProgram(QStringLiteral("long-scan"));
    const QString folder = QFileInfo(program).path();
    const QString image = folder + QStringLiteral("/long-chain.img");
    {
        mediawriter::Disk5802Options options;
        options.sizeBytes = 2ull << 30;
        mediawriter::Disk5802Writer disk(QFile::encodeName(image).toStdString(), options);
        mediawriter::Stream5802Writer streams(disk.image());
        disk.finish();
        mediawriter::StreamRecording5802 bare;
        bare.headers = 2000000;
        bare.pictures = false;
        bare.audio = false;
        streams.addRecording(bare);
        streams.finish();
    }
    const QString settings = folder + QStringLiteral("/quillon.ini");
    writeText(settings, kDebugSettings);

    QProcess process;
    ASSERT_NO_FATAL_FAILURE(startUntilThe5802CheckPasses(process, program, image, 20));
    // The walk is under way once the program has read far more than start-up
    // reads, and far less than the chain holds.
    constexpr qint64 kWalkUnderWay = 64ll << 20;
    ASSERT_TRUE(waitFor([&] { return bytesRead(process) > kWalkUnderWay; }));
    const QString errors = expectSigtermEnds(process, settings);
    EXPECT_TRUE(errors.contains("5802 list of drive 0: library result -2")) << errors.toStdString();
    QFile::remove(image);
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
}

TEST(Startup, CommandLinesGiveExitCodesRegistrationAndWindow) {
    enum class File { Present, Absent };
    struct Case {
        const char* name;
        QStringList arguments;
        bool registeredBefore = false;
        bool noDisplayAtAll = false;  // a platform that needs a display, without one
        bool unwritableData = false;  // the activation file cannot be written
        int exitCode = 0;
        File serviceFile;
        bool window = false;
    };
    const Case cases[] = {
        {.name = "register", .arguments = {"/REGSERVER"}, .noDisplayAtAll = true, .serviceFile = File::Present},
        {.name = "register, lower case after a hyphen",
         .arguments = {"-regserver"},
         .noDisplayAtAll = true,
         .serviceFile = File::Present},
        {.name = "unregister",
         .arguments = {"/UnRegServer"},
         .registeredBefore = true,
         .noDisplayAtAll = true,
         .serviceFile = File::Absent},
        {.name = "unregister when not registered",
         .arguments = {"-UNREGSERVER"},
         .noDisplayAtAll = true,
         .serviceFile = File::Absent},
        {.name = "register where the file cannot go",
         .arguments = {"/RegServer"},
         .noDisplayAtAll = true,
         .unwritableData = true,
         .exitCode = 1,
         .serviceFile = File::Absent},
        {.name = "a start by the user registers and shows the window",
         .arguments = {},
         .serviceFile = File::Present,
         .window = true},
        {.name = "an embedded start registers nothing",
         .arguments = {"/Embedding"},
         .serviceFile = File::Absent,
         .window = true},
        {.name = "an automation start registers nothing",
         .arguments = {"-AUTOMATION"},
         .serviceFile = File::Absent,
         .window = true},
    };
    const QString program = installProgram(QStringLiteral("plain"));
    const QString settings = QFileInfo(program).path() + QStringLiteral("/quillon.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(serviceFile());
        QFile::remove(settings);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (c.registeredBefore) {
            ASSERT_EQ(runProgram(program, {"/regserver"}, environment).exitCode, 0);
        }
        if (c.noDisplayAtAll) {
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.remove("DISPLAY");
            environment.remove("WAYLAND_DISPLAY");
        }
        if (c.unwritableData) environment.insert("XDG_DATA_HOME", program + QStringLiteral("/data"));

        const Outcome outcome = runProgram(program, c.arguments, environment);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.errors.toStdString();
        EXPECT_EQ(QFile::exists(serviceFile()), c.serviceFile == File::Present);
        EXPECT_EQ(outcome.windowShown, c.window);
        // Only a program that built its main form writes the settings back.
        EXPECT_EQ(QFile::exists(settings), c.window);
        if (c.exitCode != 0) {
            EXPECT_TRUE(outcome.errors.contains("could not be registered"));
        }
    }
}

// The bus starts the program from the activation file even when its path
// holds a blank, and starts it for automation.
TEST(Startup, TheBusStartsTheRegisteredProgramByItsName) {
    const QString program = installProgram(QStringLiteral("with blank"));
    QFile::remove(serviceFile());
    ASSERT_EQ(runProgram(program, {"-RegServer"}, QProcessEnvironment::systemEnvironment()).exitCode, 0);
    EXPECT_TRUE(readAll(serviceFile()).contains("\nExec=\"" + program + "\" /Automation\n"));

    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    bus->call(QStringLiteral("ReloadConfig"));
    const QDBusReply<void> started = bus->startService(kServiceName);
    ASSERT_TRUE(started.isValid()) << started.error().message().toStdString();
    ASSERT_TRUE(waitFor(nameOnBus));
    const QDBusReply<uint> pid = bus->servicePid(kServiceName);
    ASSERT_TRUE(pid.isValid());
    ::kill(static_cast<pid_t>(pid.value()), SIGTERM);
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
    EXPECT_TRUE(waitFor([&] { return QFile::exists(QFileInfo(program).path() + "/quillon.ini"); }));
    QFile::remove(serviceFile());
}

// The bus starts the program for a client's first call; its Detach, the
// last, ends the program.
TEST(Automation, AClientOfQtsDBusDrivesTheViewerAndItsDetachEndsTheProgram) {
    const QString program = installProgram(QStringLiteral("automation"));
    registerWithTheBus(program);
    QtClient client;
    driveTheViewer(client, recordingFolder(QStringLiteral("qt-client")));
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kServiceName);
    ASSERT_TRUE(pid.isValid());
    EXPECT_TRUE(client.call("Detach").ok);
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
    EXPECT_TRUE(waitFor([&] { return processGone(pid.value()); }));
    QFile::remove(serviceFile());
}

TEST(Automation, AClientKilledWithoutDetachEndsTheProgram) {
    const QString program = installProgram(QStringLiteral("killed-client"));
    registerWithTheBus(program);
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {kHoldSwitch});
    ASSERT_TRUE(holder.waitForStarted());
    QString said;
    ASSERT_TRUE(waitFor([&] {
        holder.waitForReadyRead(50);
        said += QString::fromLocal8Bit(holder.readAllStandardOutput());
        return said.contains("attached");
    }));
    ASSERT_TRUE(nameOnBus());
    holder.kill();
    holder.waitForFinished(kPatienceMs);
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
    QFile::remove(serviceFile());
}

// A client's call without Attach, or a Detach from a client that never
// attached, starts the program; with no client holding it, it ends after
// the call.
TEST(Automation, ACopyStartedForACallThatTakesNothingEndsAfterIt) {
    const QString program = installProgram(QStringLiteral("unheld"));
    registerWithTheBus(program);
    for (const char* member : {"GetState", "Detach"}) {
        SCOPED_TRACE(member);
        QtClient client;
        const Answer answer = client.call(member);
        ASSERT_TRUE(answer.ok) << answer.errorMessage.toStdString();
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kServiceName);
        ASSERT_TRUE(pid.isValid());
        EXPECT_TRUE(waitFor([&] { return processGone(pid.value()); }));
        EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
    }
    QFile::remove(serviceFile());
}

// A program started for automation on a bus of its own, held by a client,
// ends when that bus goes away, killed before it could tell anyone that
// the client has gone: no client can reach the program any more.
TEST(Automation, AnAutomationStartEndsWhenItsBusGoesAway) {
    const QString program = installProgram(QStringLiteral("bus-gone"));
    PrivateBus bus(QFileInfo(program).path(), QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(bus.started());

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {"/Automation"});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(bus.connection().isConnected());
    ASSERT_TRUE(waitFor([&] { return bus.nameOwned(); }));
    const Answer attached = QtClient(bus.connection()).call("Attach");
    EXPECT_TRUE(attached.ok) << attached.errorMessage.toStdString();
    bus.end();
    const bool ended = process.waitForFinished(kPatienceMs);
    EXPECT_TRUE(ended) << "still running without its bus";
    if (!ended) {
        process.kill();
        process.waitForFinished(kPatienceMs);
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

namespace {

constexpr int kShortGraceMs = 300;

// Copies of the program that a bus of the test's own starts for automation
// on a disk image, with a short grace, and which of them hold the image.
class BusStartedCopies {
public:
    explicit BusStartedCopies(const QString& name)
        : program_(installProgram(name)),
          folder_(QFileInfo(program_).path()),
          image_(writeImage(folder_)),
          bus_(folder_, environment(program_, folder_, image_)),
          holders_(program_, image_) {}

    PrivateBus& bus() { return bus_; }

    // Every copy has ended, and no two of them ever held the drive at once.
    void expectOneCopyAtATime() {
        EXPECT_TRUE(waitFor([&] { return !bus_.nameOwned() && holders_.holdersNow() == 0; }));
        EXPECT_EQ(holders_.mostAtOnce(), 1);
    }

private:
    static QString writeImage(const QString& folder) {
        const QString image = folder + QStringLiteral("/disk.img");
        mediawriter::DefaultDiskWriter disk(QFile::encodeName(image).toStdString());
        disk.area1().addRecording(secondsFrom(14, 4));
        disk.finish();
        return image;
    }
    // Registered in a data folder of its own, which the bus reads.
    static QProcessEnvironment environment(const QString& program, const QString& folder, const QString& image) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", folder + QStringLiteral("/data"));
        EXPECT_EQ(runProgram(program, {"-RegServer"}, environment).exitCode, 0);
        environment.insert("QUILLON_DRIVES", image);
        environment.insert("QUILLON_AUTOMATION_GRACE_MS", QString::number(kShortGraceMs));
        return environment;
    }

    QString program_;
    QString folder_;
    QString image_;
    PrivateBus bus_;
    DriveHolders holders_;
};

}  // namespace

// A copy the bus started ends a short grace after its last call. Calls
// placed just before, at and just after that moment are each answered by a
// copy of the program, the one that ends or the one the bus starts for the
// call, never with an error of the bus; and the copy the bus starts opens
// the drive only once the copy before it has closed. Each call comes a
// little later after a call the same copy answered, and somewhat earlier
// after one a new copy answered, so the calls gather just around the end
// and few of them cost a new copy.
TEST(Automation, EveryCallAroundTheGraceEndOfABusStartedCopyIsAnswered) {
    constexpr int kCalls = 8;
    constexpr int kLaterMs = 3;
    constexpr int kEarlierMs = 9;
    BusStartedCopies copies(QStringLiteral("grace-end"));
    ASSERT_TRUE(copies.bus().started());
    QtClient client(copies.bus().connection());
    ASSERT_EQ(client.call("GetState").value, "0");
    int pauseMs = kShortGraceMs - 4 * kLaterMs;
    for (int call = 0; call < kCalls; ++call) {
        const QString answeredBefore = copies.bus().nameOwner();
        QThread::msleep(pauseMs);
        const Answer state = client.call("GetState");
        EXPECT_TRUE(state.ok) << "after " << pauseMs << " ms: " << state.errorName.toStdString() << ": "
                              << state.errorMessage.toStdString();
        EXPECT_EQ(state.value, "0");
        pauseMs += copies.bus().nameOwner() == answeredBefore ? kLaterMs : -kEarlierMs;
    }
    copies.expectOneCopyAtATime();
}

// A client that holds a copy lets it go in the middle of another client's
// stream of calls, one every half millisecond, so that the copy ends with
// calls on their way to it: each is answered, by the copy that ends or by
// the one the bus starts next, and no two copies hold the drive at once.
TEST(Automation, EveryCallOnItsWayToACopyThatEndsIsAnswered) {
    constexpr int kCallsBefore = 10;
    constexpr int kCallsAfter = 200;
    BusStartedCopies copies(QStringLiteral("stream-end"));
    ASSERT_TRUE(copies.bus().started());
    QtClient holder(copies.bus().connection(QStringLiteral("holder")));
    ASSERT_TRUE(holder.call("Attach").ok);
    const QDBusConnection streamBus = copies.bus().connection();
    std::vector<QDBusPendingCall> stream;
    const auto callAndPause = [&](const char* member, const QDBusConnection& bus) {
        const QDBusPendingCall call =
            bus.asyncCall(QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterface, member), kPatienceMs);
        QThread::usleep(500);
        return call;
    };
    for (int call = 0; call < kCallsBefore; ++call) stream.push_back(callAndPause("GetState", streamBus));
    QDBusPendingCall detach = callAndPause("Detach", copies.bus().connection(QStringLiteral("holder")));
    for (int call = 0; call < kCallsAfter; ++call) stream.push_back(callAndPause("GetState", streamBus));
    detach.waitForFinished();
    EXPECT_FALSE(detach.isError()) << detach.error().message().toStdString();
    for (size_t call = 0; call < stream.size(); ++call) {
        stream[call].waitForFinished();
        const QDBusPendingReply<int> state = stream[call];
        EXPECT_TRUE(state.isValid()) << "call " << call << ": " << state.error().name().toStdString() << ": "
                                     << state.error().message().toStdString();
        if (state.isValid()) {
            EXPECT_EQ(state.value(), 0) << "call " << call;
        }
    }
    copies.expectOneCopyAtATime();
}

// Every gdbus call is a client that leaves the bus at once, its Attach
// included; a program started embedded stays when its clients are gone.
TEST(Automation, GdbusDrivesAnEmbeddedStartWhichStaysWhenItsClientsLeave) {
    const QString program = installProgram(QStringLiteral("embedded"));
    QProcess process;
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {"-Embedding"});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitFor(nameOnBus));
    GdbusClient client;
    driveTheViewer(client, recordingFolder(QStringLiteral("gdbus-client")));
    EXPECT_EQ(client.call("GetStatus").value, "0");
    QThread::msleep(500);
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_TRUE(nameOnBus());
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
}

// A search that finds nothing answers its client at once, whatever the flag
// says, and leaves the view as it was; the "No match found !" box then opens
// for the operator, and while it waits the calls of another client that
// would drive the viewer are refused, not run inside the box, and those that
// read answer.
TEST(Automation, AMissAnswersAtOnceAndNoCallRunsInsideItsBox) {
    const QString program = installProgram(QStringLiteral("miss"));
    const QString folder = recordingFolder(QStringLiteral("miss-client"));
    QProcess process;
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {"-Embedding"});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitFor(nameOnBus));
    QtClient first;
    GdbusClient second;
    EXPECT_EQ(first.call("GetPopMessageFlag").value, "1");
    ASSERT_TRUE(first.call("PlayTimeFromDir", {folder, QStringLiteral("03/07/2006 14:00:05")}).ok);
    ASSERT_TRUE(first.call("SetBtnStop", {1}).ok);
    const QString shownBefore = first.call("GetPlayTime").value;
    const Answer missed = first.call("PlayTimeFromDir", {folder, QStringLiteral("03/07/2006 16:00:00")});
    EXPECT_FALSE(missed.ok);
    EXPECT_EQ(missed.errorName, "Quillon.Error.NotFound");
    EXPECT_EQ(missed.errorMessage, "No match found !");
    EXPECT_EQ(first.call("GetPlayTime").value, shownBefore);  // not the folder's first picture again

    for (AutomationClient* client : {static_cast<AutomationClient*>(&second), static_cast<AutomationClient*>(&first)}) {
        const Answer refused = client->call("SetPlayTime", {QStringLiteral("03/07/2006 14:00:05")});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.errorName, "Quillon.Error.Exception");
        EXPECT_EQ(refused.errorMessage, "A message box is open");
        EXPECT_EQ(client->call("SetBtnPlay", {1}).errorMessage, "A message box is open");
        EXPECT_EQ(client->call("GetState").value, "0");
    }
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));

    // Silenced, a miss is still the client's error, and no box waits.
    process.start(program, {"-Embedding"});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitFor(nameOnBus));
    EXPECT_TRUE(first.call("SetPopMessageFlag", {0}).ok);
    EXPECT_EQ(first.call("PlayTimeFromDir", {folder, QStringLiteral("03/07/2006 16:00:00")}).errorName,
              "Quillon.Error.NotFound");
    // The miss left the folder unlisted: a search there is the proof that no box waits.
    EXPECT_TRUE(second.call("PlayTimeFromDir", {folder, QStringLiteral("03/07/2006 14:00:05")}).ok);
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
}

// A copy the bus starts for a call while another copy owns the name (one
// the user started, which took the name after the call) has nothing to
// serve: it ends at once, before any window or drive.
TEST(Startup, ACopyStartedForAutomationWhileTheNameIsTakenEndsAtOnce) {
    const QString program = installProgram(QStringLiteral("name-taken"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.registerService(kServiceName));
    QProcess process;
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {"/Automation"});
    ASSERT_TRUE(process.waitForStarted());
    const bool ended = process.waitForFinished(kPatienceMs);
    EXPECT_TRUE(ended);
    if (!ended) {
        process.kill();
        process.waitForFinished(kPatienceMs);
    }
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(QFileInfo(program).path() + "/quillon.ini"));  // no forms came up
    bus.unregisterService(kServiceName);
}

// A start by the user owns the name before it writes the activation file, so
// the file never sends a call to the bus while no copy answers it.
TEST(Startup, TheActivationFileAppearsOnlyOnceTheNameIsOwned) {
    const QString program = installProgram(QStringLiteral("file-after-name"));
    QFile::remove(serviceFile());
    QProcess process;
    process.setWorkingDirectory(QFileInfo(program).path());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted());
    QDeadlineTimer deadline(kPatienceMs);
    while (!QFile::exists(serviceFile()) && !deadline.hasExpired()) QThread::msleep(2);
    ASSERT_TRUE(QFile::exists(serviceFile()));
    EXPECT_TRUE(nameOnBus());
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(kPatienceMs));
    EXPECT_TRUE(waitFor([] { return !nameOnBus(); }));
    QFile::remove(serviceFile());
}

// --- Playback on a display of its own ---------------------------------------------------

namespace {

// The program under the display with the drives given, until its automation
// object is on the bus; ended by SIGTERM when the test is done with it.
class ProgramOnDisplay {
public:
    ProgramOnDisplay(const QString& folderName, const shell_test::PrivateDisplay& display, const QString& drives) {
        const QString program = installProgram(folderName);
        QProcessEnvironment environment = withDrives(drives);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", display.name());
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QFileInfo(program).path());
        process_.start(program, {});
        started_ = process_.waitForStarted() && waitFor([&] {
                       process_.waitForFinished(0);
                       return process_.state() == QProcess::NotRunning || nameOnBus();
                   }) && process_.state() == QProcess::Running;
    }
    ~ProgramOnDisplay() {
        process_.terminate();
        if (!process_.waitForFinished(kPatienceMs)) process_.kill();
        waitFor([] { return !nameOnBus(); });
    }
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

    bool started() const { return started_; }

private:
    QProcess process_;
    bool started_ = false;
};

// The time label as GetPlayTime reads it, on PAL recordings (day first).
QDateTime shownMoment(AutomationClient& client) {
    return QDateTime::fromString(client.call("GetPlayTime").value, QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
}

}  // namespace

// Two recordings of two blocks each, 60 pictures one second apart: playing
// at normal speed for ten seconds moves the picture shown on by ten seconds
// of the recording.
TEST(RealPlayback, TenSecondsAtNormalSpeedShowTenSecondsOfTheRecording) {
    const shell_test::PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display";
    const QString folder = startupDir() + QStringLiteral("/two-block-disk");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString image = folder + QStringLiteral("/disk.img");
    {
        mediawriter::DefaultDiskWriter disk(QFile::encodeName(image).toStdString());
        for (uint8_t hour : {14, 15}) {
            mediawriter::Recording recording = secondsFrom(hour, 60);
            recording.picturesPerBlock = 30;
            ASSERT_EQ(disk.area1().addRecording(recording).blocks.size(), 2u);
        }
        disk.finish();
    }
    const ProgramOnDisplay program(QStringLiteral("real-pace"), display, image);
    ASSERT_TRUE(program.started());
    QtClient client;
    ASSERT_TRUE(client.call("Attach").ok);
    const QDateTime first = shownMoment(client);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(client.call("GetState").value, "0");

    // Play starts somewhere within the Play call and the time is read
    // somewhere within the GetPlayTime call; on a loaded machine each call
    // can take long, so the played time is bracketed by the calls. The label
    // shows whole seconds of the picture at the position, which trails the
    // time played by up to one picture.
    QElapsedTimer sincePlayAsked;
    sincePlayAsked.start();
    ASSERT_TRUE(client.call("SetBtnPlay", {1}).ok);
    const qint64 playAnswered = sincePlayAsked.elapsed();
    EXPECT_EQ(client.call("GetState").value, "1");
    QThread::msleep(10000);
    const double atLeast = double(sincePlayAsked.elapsed() - playAnswered) / 1000.0;
    const QDateTime later = shownMoment(client);
    const double atMost = double(sincePlayAsked.elapsed()) / 1000.0;
    ASSERT_TRUE(later.isValid());
    const double shown = double(first.secsTo(later));
    const std::string what = "from " + first.toString().toStdString() + " to " + later.toString().toStdString();
    EXPECT_GE(shown, std::floor(atLeast) - 1.0) << what << " in at least " << atLeast << " s";
    EXPECT_LE(shown, atMost + 0.5) << what << " in at most " << atMost << " s";
    EXPECT_TRUE(client.call("Detach").ok);
}

// The sample 5802 disk, whose recorder wrote a stream header a second; its
// first recording lasts eleven seconds. Played at normal speed, the picture
// shown never runs ahead of the time played (a picture of the next recording
// only once the first has played whole), and the sixth second comes. The
// drawing of sixteen cameras may lag on a loaded machine, which only holds
// the picture shown back, so the test waits for the second it asserts.
TEST(RealPlayback, TheSample5802DiskAtNormalSpeedKeepsTheRecordingsTime) {
    const shell_test::PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display";
    const QString folder = startupDir() + QStringLiteral("/sample-5802");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString image = folder + QStringLiteral("/disk5802.img");
    mkdisk::writeSample5802Disk(QFile::encodeName(image).toStdString());
    const ProgramOnDisplay program(QStringLiteral("real-5802"), display, image);
    ASSERT_TRUE(program.started());
    QtClient client;
    ASSERT_TRUE(client.call("Attach").ok);
    const QDateTime first = shownMoment(client);
    ASSERT_TRUE(first.isValid());
    constexpr qint64 kFirstRecordingSeconds = 11;

    QElapsedTimer sincePlayAsked;
    sincePlayAsked.start();
    ASSERT_TRUE(client.call("SetBtnPlay", {1}).ok);
    EXPECT_EQ(client.call("GetState").value, "1");
    QDateTime shown;
    double atMost = 0;
    bool ahead = false;
    const bool reached = waitFor([&] {
        shown = shownMoment(client);
        atMost = double(sincePlayAsked.elapsed()) / 1000.0;
        const qint64 played = first.secsTo(shown);
        ahead = ahead || double(std::min(played, kFirstRecordingSeconds)) > atMost + 0.5;
        return ahead || played >= 6;
    });
    EXPECT_TRUE(reached) << "still at " << shown.toString().toStdString();
    EXPECT_FALSE(ahead) << "from " << first.toString().toStdString() << " to " << shown.toString().toStdString()
                        << " in at most " << atMost << " s";
    EXPECT_TRUE(client.call("Detach").ok);
}

// Two files of four seconds: playback from the third second of the first
// goes on with the second file and stops at the end of it, showing its
// first picture.
TEST(RealPlayback, FileModePlaysOnIntoTheNextFileAndStopsAfterTheLast) {
    const shell_test::PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display";
    const QString folder = startupDir() + QStringLiteral("/two-files");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    mediawriter::writeVodFile(QFile::encodeName(folder + "/A.VOD").toStdString(), secondsFrom(9, 4));
    mediawriter::writeVodFile(QFile::encodeName(folder + "/B.VOD").toStdString(), secondsFrom(10, 4));
    const ProgramOnDisplay program(QStringLiteral("real-files"), display, QString());
    ASSERT_TRUE(program.started());
    QtClient client;
    ASSERT_TRUE(client.call("Attach").ok);
    ASSERT_TRUE(client.call("PlayTimeFromDir", {folder, QStringLiteral("03/07/2006 09:00:02")}).ok);
    EXPECT_EQ(client.call("GetState").value, "1");

    const QDateTime secondFile(QDate(2006, 3, 7), QTime(10, 0, 0));
    QDateTime shown;
    EXPECT_TRUE(waitFor([&] {
        shown = shownMoment(client);
        return shown > secondFile;
    })) << "still at " << shown.toString().toStdString();
    EXPECT_TRUE(waitFor([&] { return client.call("GetState").value == "0"; }));
    EXPECT_EQ(shownMoment(client), secondFile);
    EXPECT_TRUE(client.call("Detach").ok);
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "These tests run on the private bus of dbus-run-session.\n");
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], kHoldSwitch) == 0) return holdTheObject();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
