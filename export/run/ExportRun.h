// One export as it runs, whatever it walks and writes: the job, the host
// that asks the operator and the reporter that tells the dialog, what the
// export reads from and writes to, the kind of block its recording is made
// of, the operator's cancel, the progress shown, the pictures written and
// the result. Every sink's run goes the same way (perform): the output
// claimed, the work guarded, the output settled with the result known; the
// raw copy claims, guards and settles its parts itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "export/ExportJob.h"
#include "export/ExportServices.h"
#include "export/ExportWorker.h"
#include "export/run/ExportProgress.h"

namespace exporting {

class ExportReporter;
struct BlockKind;

class ExportRun {
public:
    // blocks: the kind of block the job's recording is made of.
    ExportRun(const ExportJob& job, ExportHost& host, ExportReporter& reporter, const std::atomic<bool>& terminated,
              const ExportServices& services, const BlockKind& blocks);

    const ExportJob& job() const { return job_; }
    const ExportRange& range() const { return job_.range; }
    ExportReporter& report() { return reporter_; }
    ExportHost& host() { return host_; }
    const BlockKind& blocks() const { return blocks_; }
    const ExportServices& services() const { return services_; }
    ExportProgress& progress() { return progress_; }

    int32_t result() const { return result_; }
    void setResult(int32_t result) { result_ = result; }

    bool terminated() const { return terminated_.load(std::memory_order_relaxed); }
    // The walk's cancel test: hides the progress controls and sets 13.
    bool stopWhenTerminated();

    // Each picture the export wrote (a frame or a file) is counted here.
    void notePictureWritten() { ++picturesWritten_; }
    uint64_t picturesWritten() const { return picturesWritten_; }
    // The export ended with text 5 without a picture: what it made is no
    // output, and goes.
    bool endedWithoutPicture() const { return result_ == kNoPictureExported && picturesWritten_ == 0; }

    // The operator kept the output: the progress controls go and the result is -1.
    void decline();
    // Runs the export's work: a raised code becomes the result as it is,
    // any other exception gives 12.
    void guarded(const std::function<void()>& work);
    // The run of one export, the same for every output: the output claimed
    // (false: the operator keeps what is there, and the export is declined),
    // the progress shown, the work guarded, then `settle` with the result
    // known, and the progress and processing given back to the dialog.
    void perform(const std::function<bool()>& claimOutput, const std::function<void()>& work,
                 const std::function<void()>& settle);

private:
    const ExportJob& job_;
    const BlockKind& blocks_;
    ExportHost& host_;
    ExportReporter& reporter_;
    const std::atomic<bool>& terminated_;
    ExportServices services_;
    ExportProgress progress_;
    int32_t result_ = kExportFailed;
    uint64_t picturesWritten_ = 0;
};

}  // namespace exporting
