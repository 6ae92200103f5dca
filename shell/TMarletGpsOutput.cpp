// Where the picture fetch hands the telemetry's NMEA output the text GPS
// that an MPEG-4 block carries.
#include "shell/TMarlet.h"

void TMarlet::SendGpsText(const std::string&) {}
