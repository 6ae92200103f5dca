// Snapshots and exports: their numbering, kind and size, the folders and
// names they write to (all kept in the settings file but ShotNumber), the
// batch of Export All, and the maker of the export worker. Written by the
// snapshot and export concern (shell/export/).
#pragma once

#include <QString>

#include <cstdint>
#include <map>

#include "export/ExportWorker.h"
#include "export/OutputKinds.h"
#include "export/TSaveThd.h"

struct MarletExport {
    int32_t ShotNumber = 1;
    int32_t ExportSize = 0;  // setting "Avi_Size": 1 Low, otherwise High
    int32_t ExportKind = 0;  // the chosen kind's row of the output kinds (setting "Avi-Jpeg")
    QString ShotDir;
    QString AviDir;
    QString JpegDir;
    QString DataDir;
    // The name each kind of output was last saved under, kept under its row's key.
    std::map<exporting::ExportKind, QString> OutputNames;

    // Export All runs one export dialog per row of the list.
    int32_t BatchExport = 0;  // 1 while a batch runs
    int32_t BatchIndex = 0;   // list position of the row being exported
    int32_t BatchCount = 0;   // rows of the batch
    QString BatchFolder;      // the name chosen for the batch, without its extension

    // Makes the worker an export dialog starts (tests hand in fakes); a
    // dialog without one keeps Save disabled.
    exporting::ExportWorkerFactory WorkerFactory = exporting::saveThdFactory();
};
