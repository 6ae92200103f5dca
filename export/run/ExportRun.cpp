/*
 * Carries one export through its run. perform claims the output, shows the progress controls and
 * runs the work inside guarded. guarded turns an ExportStop into its code and any other exception
 * into a failure. settle then sees the final result before progress returns to 0 and processing
 * ends. The cancel test and decline each hide the progress controls and set their own result.
 */
#include "export/run/ExportRun.h"

#include <exception>

#include "export/ExportReporter.h"
#include "export/run/ExportStop.h"
#include "platform/Trace.h"

namespace exporting {

ExportRun::ExportRun(const ExportJob& job, ExportHost& host, ExportReporter& reporter,
                     const std::atomic<bool>& terminated, const ExportServices& services, const BlockKind& blocks)
    : job_(job),
      blocks_(blocks),
      host_(host),
      reporter_(reporter),
      terminated_(terminated),
      services_(services),
      progress_(reporter, job.range) {
    // Without a free-space service from the caller the system's is used, so services_.freeSpace is
    // always set once construction ends.
    if (!services_.freeSpace) services_.freeSpace = systemFreeSpace();
}

bool ExportRun::stopWhenTerminated() {
    if (!terminated()) return false;
    reporter_.showProgressControls(false);
    result_ = kExportCancelled;
    return true;
}

void ExportRun::decline() {
    reporter_.showProgressControls(false);
    result_ = kExportDeclined;
}

void ExportRun::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const ExportStop& stop) {
        result_ = stop.code;
    } catch (const std::exception& error) {
        platform::trace("export: %s\n", error.what());
        result_ = kExportFailed;
    } catch (...) {
        result_ = kExportFailed;
    }
}

void ExportRun::perform(const std::function<bool()>& claimOutput, const std::function<void()>& work,
                        const std::function<void()>& settle) {
    if (!claimOutput()) {
        decline();
        return;
    }
    reporter_.showProgressControls(true);
    guarded(work);
    settle();
    progress_.setProgress(0);
    reporter_.showProcessing(false);
}

}  // namespace exporting
