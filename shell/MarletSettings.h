// The members of the main form that the settings file feeds and keeps. The
// main form inherits them, so every concern reads them as Marlet's own
// members (Marlet->ShotDir, Marlet->OsdOn, ...).
#pragma once

#include <QString>

#include <cstdint>

struct MarletSettings {
    // The folder that was current when the program started: the default and
    // the fallback of every folder setting.
    QString StartDir;

    QString ShotDir;
    QString AviDir;
    QString JpegDir;
    QString FileDir;
    QString DataDir;
    QString AviFileName;
    QString JpegPathName;
    QString DataFileName;

    int32_t GpsState = 0;     // 1 = NMEA output on
    int32_t SpeedInMph = 0;   // non-zero = MPH
    int32_t GpsComPort = 0;   // index into the port list
    int32_t GpsBaudRate = 0;  // index into the rate list

    int32_t ExportSize = 0;
    uint8_t OsdOn = 0;         // 1 = time stamp and GPS text over the picture
    int32_t ExportKind = 0;    // 0 AVI, 1 JPG, 2 RAW
    int32_t WindowNormal = 0;  // 1 normal window, 0 maximized
    int32_t DebugConsole = 0;  // 1 = trace lines on
};
