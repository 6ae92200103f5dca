// Which serial port an operator's port name stands for. "ComN" is the N-th
// path of QUILLON_SERIAL_PORTS when that is set (colon-separated; an empty
// element is no port), otherwise the N-th port the system lists, in the order
// of their system locations.
#pragma once

#include <QString>

namespace telemetry {

// The port's system location (a device path), or "" when the name is not
// "ComN" (N from 1) or there is no N-th port.
QString serialPortLocation(const QString& portName);

}  // namespace telemetry
