// What an exporter tells the export dialog and the main form while it runs:
// the dialog's progress controls, its Save button and controls, a batch
// row's output name, and the fix and signals of every picture it reads. The
// worker passes each on as a queued signal; tests record them.
#pragma once

#include <QString>

#include "telemetry/PictureGps.h"

namespace exporting {

class ExportReporter {
public:
    virtual ~ExportReporter() = default;
    virtual void setProgress(int percent) = 0;          // pbSave, 0 to 100
    virtual void showProgressControls(bool shown) = 0;  // lblRTText, pbSave, Label8 and Label9
    virtual void showProcessing(bool shown) = 0;        // Label8 and Label9 alone
    virtual void enableSave(bool enabled) = 0;          // btnSave
    virtual void enableControls(bool enabled) = 0;      // EnableControls
    virtual void nameBatchOutput(const QString& path, const QString& prefix, const QString& labelText) = 0;
    virtual void endBatch() = 0;        // BatchExport := 0
    virtual void clearTelemetry() = 0;  // GpsValid and VehicleSignals := 0
    virtual void passPictureTelemetry(const telemetry::PictureGpsOutcome& outcome) = 0;
};

}  // namespace exporting
