// The export worker: one export at a time on a thread of its own, which
// picks the exporter, runs it and reports through queued signals. Cancel
// only raises a flag that the exporter polls before every unit and picture;
// the destructor cancels and waits, so nothing the worker uses is freed
// under it.
#pragma once

#include <atomic>
#include <thread>

#include "export/ExportServices.h"
#include "export/ExportWorker.h"

namespace exporting {

class TSaveThd final : public ExportWorker {
    Q_OBJECT
public:
    explicit TSaveThd(ExportServices services = {}, QObject* parent = nullptr);
    ~TSaveThd() override;

    void start(const ExportJob& job, ExportHost& host) override;
    void cancel() override;
    bool running() const override { return running_.load(); }

    // Waits until the running export has returned.
    void wait();

private:
    class Signals;
    void Execute(ExportHost& host);

    ExportServices services_;
    ExportJob job_;
    std::thread thread_;
    std::atomic<bool> Terminated{false};
    std::atomic<bool> running_{false};
};

// Makes a TSaveThd over the machine's own drives and disks.
ExportWorkerFactory saveThdFactory();

}  // namespace exporting
