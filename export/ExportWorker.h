// The export worker as the export dialog sees it: start one job, ask it to
// stop, hear its progress and its end. TSaveThd is the real one; the dialog's
// tests drive a fake. Signals reach the dialog queued, on the GUI thread.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "export/ExportJob.h"
#include "telemetry/PictureGps.h"

namespace exporting {

// Codes of ExportResult, as the end handler turns them into messages.
enum ExportResultCode : int32_t {
    kExportDeclined = -1,  // the operator declined to overwrite, or no export ran
    kAviLibraryTooOld = 4,
    kStartHeaderUnreadable = 5,
    // Text 5 as well: the range gave no picture that could be read and
    // written, blocks of the range could not be read for their pictures, or
    // a raw copy met sectors it could not read.
    kNoPictureExported = 5,
    kBlocksLost = 5,
    kRawBlockUnreadable = 5,
    kAviSetupFailed = 6,
    kExportComplete = 11,
    kExportFailed = 12,
    kExportCancelled = 13,
    kFreeSpaceExhausted = 16,  // text 16 was shown by the exporter itself
};

// What the worker asks of the operator and of the main form. The worker
// calls it from its own thread; an implementation shows its boxes on the GUI
// thread and returns the answer (ui/MessageBoxes does both).
class ExportHost {
public:
    virtual ~ExportHost() = default;
    // Text 3 (a file) or 15 (a folder) of the message table; true for Yes.
    virtual bool askOverwrite(int messageText) = 0;
    // Text 16: the free space runs out.
    virtual void informFreeSpaceExhausted() = 0;
};

class ExportWorker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the job; nothing when one runs.
    virtual void start(const ExportJob& job, ExportHost& host) = 0;
    // Asks the running job to stop at its next unit or picture.
    virtual void cancel() = 0;
    virtual bool running() const = 0;

signals:
    void progressChanged(int percent);         // pbSave, 0 to 100
    void progressShown(bool shown);            // lblRTText, pbSave, Label8 and Label9
    void processingShown(bool shown);          // Label8 and Label9 alone
    void saveEnabled(bool enabled);            // btnSave while the overwrite question is open
    void controlsEnabled(bool enabled);        // EnableControls
    // A batch row's output: edtPath, edtPrefix and the addition to LblAutoExec.
    void batchOutputNamed(const QString& path, const QString& prefix, const QString& labelText);
    void batchEnded();                         // BatchExport := 0 (free space ran out)
    // The main form's fix and signals, which the export's own GPS decoding
    // clears at its start and renews with every picture it reads.
    void telemetryCleared();
    void pictureTelemetry(const telemetry::PictureGpsOutcome& outcome);
    // The job has returned; the dialog's end handler runs on it.
    void finished(int32_t exportResult);
};

// Makes the worker a dialog drives; the form holds one, tests hand in fakes.
using ExportWorkerFactory = std::function<std::unique_ptr<ExportWorker>()>;

}  // namespace exporting
