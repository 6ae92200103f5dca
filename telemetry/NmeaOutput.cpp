/*
 * Owns a QSerialPort, created as a child of this object, and opens it from a port name and a rate
 * text. Sentences are written without ever waiting. Only the thread that owns the object touches
 * the port: send passes calls from other threads through the queued event loop. Those threads read
 * just the atomic state.
 */
#include "telemetry/NmeaOutput.h"

#include <QSerialPort>
#include <QThread>

#include "telemetry/SerialPortNames.h"

namespace telemetry {
namespace {

// The baud rate at the start of a rate text ("4800,n,8,1"); 0 when there is none.
qint32 baudRateOf(const QString& rateText) {
    bool ok = false;
    // Takes the text before the first comma: "4800,n,8,1" gives 4800, while "abc" or "-5,n" give
    // 0.
    const qint32 rate = rateText.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok && rate > 0 ? rate : 0;
}

}  // namespace

NmeaOutput::NmeaOutput(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {}

NmeaOutput::~NmeaOutput() { close(); }

bool NmeaOutput::open(const QString& portName, const QString& rateText) {
    // Closing first releases any previous port on a reopen. The state is set to Failed before
    // every early return, so only full success sets it to Open.
    close();
    state_ = GpsPortState::Failed;
    const QString location = serialPortLocation(portName);
    const qint32 rate = baudRateOf(rateText);
    if (location.isEmpty() || rate == 0) return false;
    port_->setPortName(location);
    if (!port_->open(QIODevice::ReadWrite)) return false;
    const bool configured = port_->setBaudRate(rate) && port_->setDataBits(QSerialPort::Data8) &&
                            port_->setParity(QSerialPort::NoParity) && port_->setStopBits(QSerialPort::OneStop) &&
                            port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        port_->close();
        return false;
    }
    state_ = GpsPortState::Open;
    return true;
}

void NmeaOutput::close() {
    if (port_->isOpen()) port_->close();
    state_ = GpsPortState::Closed;
}

const QSerialPort* NmeaOutput::port() const { return GpsPort() == GpsPortState::Open ? port_ : nullptr; }

void NmeaOutput::send(const std::string& text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    // On the owner's thread the bytes are written at once. From any other thread the lambda
    // captures its own copy of the bytes and runs later on the owner's thread.
    if (QThread::currentThread() == thread())
        write(bytes);
    else
        QMetaObject::invokeMethod(
            this, [this, bytes] { write(bytes); }, Qt::QueuedConnection);
}

void NmeaOutput::write(const QByteArray& text) {
    // A whole sentence is dropped, never part of one, once 1024 or more bytes are still pending; a
    // closed or failed port drops everything.
    if (GpsPort() != GpsPortState::Open || port_->bytesToWrite() >= kQueueBytes) return;
    port_->write(text);
}

}  // namespace telemetry
