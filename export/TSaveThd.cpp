/*
 * Runs an export on a thread of its own. start copies the job and launches Execute, which hands
 * runExport a Signals reporter and the Terminated flag, then emits finished with the result.
 * running_ stops a second start while one runs; cancel only raises Terminated.
 */
#include "export/TSaveThd.h"

#include "export/ExportDispatch.h"
#include "export/ExportReporter.h"

namespace exporting {

// The reporter of the worker's thread: every report becomes a signal, which
// reaches the dialog and the main form queued on the GUI thread.
class TSaveThd::Signals final : public ExportReporter {
public:
    explicit Signals(TSaveThd& worker) : worker_(worker) {}

    void setProgress(int percent) override { emit worker_.progressChanged(percent); }
    void showProgressControls(bool shown) override { emit worker_.progressShown(shown); }
    void showProcessing(bool shown) override { emit worker_.processingShown(shown); }
    void enableSave(bool enabled) override { emit worker_.saveEnabled(enabled); }
    void enableControls(bool enabled) override { emit worker_.controlsEnabled(enabled); }
    void nameBatchOutput(const QString& path, const QString& prefix, const QString& labelText) override {
        emit worker_.batchOutputNamed(path, prefix, labelText);
    }
    void endBatch() override { emit worker_.batchEnded(); }
    void clearTelemetry() override { emit worker_.telemetryCleared(); }
    void passPictureTelemetry(const telemetry::PictureGpsOutcome& outcome) override {
        emit worker_.pictureTelemetry(outcome);
    }

private:
    TSaveThd& worker_;
};

TSaveThd::TSaveThd(ExportServices services, QObject* parent) : ExportWorker(parent), services_(std::move(services)) {}

TSaveThd::~TSaveThd() {
    cancel();
    wait();
}

void TSaveThd::start(const ExportJob& job, ExportHost& host) {
    // exchange returns the earlier value, so a start while running is ignored.
    if (running_.exchange(true)) return;
    // A finished earlier thread must be joined before thread_ is reassigned, since assigning over
    // a joinable std::thread terminates the program.
    wait();
    job_ = job;
    Terminated = false;
    thread_ = std::thread([this, &host] { Execute(host); });
}

void TSaveThd::cancel() { Terminated = true; }

void TSaveThd::wait() {
    // A thread cannot join itself, so the join is skipped when wait runs on the worker's own
    // thread.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TSaveThd::Execute(ExportHost& host) {
    Signals reporter(*this);
    const int32_t result = runExport(job_, host, reporter, Terminated, services_);
    // Cleared before finished is emitted, so a handler of finished can start the next job; that
    // start's wait then joins this thread as it returns.
    running_ = false;
    emit finished(result);
}

ExportWorkerFactory saveThdFactory() {
    return [] { return std::make_unique<TSaveThd>(); };
}

}  // namespace exporting
