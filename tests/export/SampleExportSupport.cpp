// The settings an operator leaves in the export dialog.
#include "tests/export/SampleExportSupport.h"

namespace sampletest {

exporting::ExportJob operatorJob(exporting::ExportKind kind, const std::string& folder) {
    exporting::ExportJob job;
    job.kind = kind;
    job.request.Disk = 0;
    job.OsdOn = 1;
    job.size720 = true;
    job.quality = 3;
    job.path = folder;
    job.prefix = "out";
    return job;
}

}  // namespace sampletest
