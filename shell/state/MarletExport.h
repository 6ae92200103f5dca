// Snapshots and exports: their numbering, kind and size, and the folders and
// names they write to, all kept in the settings file but ShotNumber. Written
// by the snapshot and export concern.
#pragma once

#include <QString>

#include <cstdint>

struct MarletExport {
    int32_t ShotNumber = 1;
    int32_t ExportSize = 0;  // setting "Avi_Size"
    int32_t ExportKind = 0;  // 0 AVI, 1 JPG, 2 RAW (setting "Avi-Jpeg")
    QString ShotDir;
    QString AviDir;
    QString JpegDir;
    QString DataDir;
    QString AviFileName;
    QString JpegPathName;
    QString DataFileName;
};
