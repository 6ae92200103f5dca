// The serial port that the NMEA sentences go out on. One object owns the
// port on the GUI thread; any thread may hand it a sentence, which reaches
// the port through the owner's event loop. Writing never waits: while the
// port still holds a queue's worth of unsent bytes, a new sentence is
// dropped, so a reader that stops reading stalls nothing.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <string>

class QSerialPort;

namespace telemetry {

// 0 when closed, as the port handle of the form reads; Failed: the output is
// on but the port could not be opened or set up, and writes go nowhere.
enum class GpsPortState : int { Closed = 0, Open, Failed };

class NmeaOutput : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kQueueBytes = 1024;

    explicit NmeaOutput(QObject* parent = nullptr);
    ~NmeaOutput() override;

    // GUI thread. Closes any open port, then opens "ComN" (see
    // SerialPortNames.h) at the rate of a text such as "4800,n,8,1", 8 data
    // bits, no parity, 1 stop bit, no flow control. Only terminals open.
    // False on failure, which leaves the state Failed.
    bool open(const QString& portName, const QString& rateText);
    void close();

    GpsPortState GpsPort() const { return state_.load(); }
    // The open port, for a look at its settings; null unless Open.
    const QSerialPort* port() const;

    // Any thread: the text goes to the port if it is open.
    void send(const std::string& text);

private:
    void write(const QByteArray& text);

    QSerialPort* port_;
    std::atomic<GpsPortState> state_{GpsPortState::Closed};
};

}  // namespace telemetry
