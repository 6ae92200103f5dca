// The rules of launching an export from the main form: whether a recording
// holds the chosen camera, and the names Export All works with.
#pragma once

#include <QString>

#include <cstdint>

namespace shell {

// Bit (SelChannel - 1) & 31 of the recording's channel mask: all channels
// (0) test bit 31, which the 16-bit masks of 5802 disks never have.
bool channelRecorded(uint32_t channelMask, int32_t selChannel);

struct BatchName {
    QString fileName{};     // the chosen name, ending in ".avi"
    QString batchFolder{};  // the name without its last four characters
};

// A name ending in ".avi" in any letter case stays as it is; every other
// name, one ending in a point and three other letters too, gets ".avi".
BatchName exportAllName(const QString& chosen);

}  // namespace shell
