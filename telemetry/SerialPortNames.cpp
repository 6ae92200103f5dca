/*
 * Turns a port name of the form "ComN" into a device path. N counts from 1 into either the
 * colon-separated list in an environment variable or the sorted list of the system's ports. The
 * list is read again on each call.
 */
#include "telemetry/SerialPortNames.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

namespace telemetry {
namespace {

constexpr char kPortListVariable[] = "QUILLON_SERIAL_PORTS";

QStringList systemPortLocations() {
    QStringList locations;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) locations << port.systemLocation();
    // Sorted by path text, so the numbering does not depend on the order in which ports are
    // enumerated.
    std::sort(locations.begin(), locations.end());
    return locations;
}

}  // namespace

QString serialPortLocation(const QString& portName) {
    // N runs from 1 to 999999 with no leading zero, in any letter case: "com3" passes, "Com0" and
    // "Com01" do not.
    static const QRegularExpression comName(QStringLiteral("^com([1-9][0-9]{0,5})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(portName);
    if (!match.hasMatch()) return {};
    // Com1 is index 0.
    const qsizetype index = match.captured(1).toLongLong() - 1;
    // An empty element of the variable yields "", which NmeaOutput::open treats as no port.
    const QStringList locations = qEnvironmentVariableIsSet(kPortListVariable)
                                      ? qEnvironmentVariable(kPortListVariable).split(QLatin1Char(':'))
                                      : systemPortLocations();
    return index < locations.size() ? locations[index] : QString();
}

}  // namespace telemetry
