// An X server for one test program alone (Xvfb, which names the display it
// took once it is ready to take clients) and, when asked for, a window
// manager on it (Debian's openbox), as an operator's desktop has one. It
// needs no application object, so that a test can start it before the one
// whose windows it shows.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

namespace shell_test {

class PrivateDisplay {
public:
    enum class WindowManager { None, Openbox };

    explicit PrivateDisplay(WindowManager manager = WindowManager::None, QSize screen = QSize(1280, 1024)) {
        const QString screenText = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        server_.start(QStringLiteral(XVFB_PROGRAM),
                      {"-displayfd", "1", "-screen", "0", screenText, "-nolisten", "tcp"});
        if (!server_.waitForStarted(kPatienceMs)) return;
        QString said;
        const QDeadlineTimer patience(kPatienceMs);
        while (!said.contains(QLatin1Char('\n')) && server_.state() == QProcess::Running && !patience.hasExpired()) {
            server_.waitForReadyRead(50);
            said += QString::fromLocal8Bit(server_.readAllStandardOutput());
        }
        bool number = false;
        said.trimmed().toInt(&number);
        if (!number) return;
        const QString display = ':' + said.trimmed();
        if (manager == WindowManager::Openbox && !startOpenbox(display)) return;
        name_ = display;
    }
    ~PrivateDisplay() {
        for (QProcess* process : {&manager_, &server_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(kPatienceMs)) process->kill();
            process->waitForFinished(kPatienceMs);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N"; empty when the server, or the window manager asked for, did not come up.
    const QString& name() const { return name_; }

private:
    static constexpr int kPatienceMs = 60000;

    // openbox runs its start-up command once it manages the screen: the
    // file that command makes is the sign to wait for.
    bool startOpenbox(const QString& display) {
        if (!folder_.isValid()) return false;
        const QString ready = folder_.filePath(QStringLiteral("openbox-ready"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        // Its own configuration folder, so that no setting of the machine's user changes it.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.path());
        manager_.setProcessEnvironment(environment);
        // It tells of its missing menu files; nothing it says is the test's business.
        manager_.setStandardOutputFile(QProcess::nullDevice());
        manager_.setStandardErrorFile(QProcess::nullDevice());
        manager_.start(QStringLiteral(OPENBOX_PROGRAM),
                       {"--sm-disable", "--startup", QStringLiteral("touch ") + ready});
        if (!manager_.waitForStarted(kPatienceMs)) return false;
        const QDeadlineTimer patience(kPatienceMs);
        while (!QFile::exists(ready) && manager_.state() == QProcess::Running && !patience.hasExpired()) {
            QThread::msleep(20);
        }
        return QFile::exists(ready);
    }

    QProcess server_;
    QProcess manager_;
    QTemporaryDir folder_;
    QString name_;
};

}  // namespace shell_test
