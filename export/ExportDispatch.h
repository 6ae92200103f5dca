// Which exporter serves a job: the walk over the recording, by its family
// and format, paired with the output of the job's kind. The thread body
// runs the exporter and reports its result. The table that pairs them is
// defined in dispatch/, beside the walks and sinks it names: the top of
// export/ is what the program sees, and includes none of the folders that
// include it.
#pragma once

#include <atomic>
#include <cstdint>

#include "export/ExportJob.h"
#include "export/ExportServices.h"

namespace exporting {

class ExportHost;
class ExportReporter;

// The thread body: runs the exporter the job asks for, hides the progress
// controls after it, and returns the export's result (kExportDeclined when
// nothing ran: RAW on a 5802-family disk or of a recording file, or a kind
// no row of the output kinds has). Whatever escapes an exporter is traced
// and ends the run.
int32_t runExport(const ExportJob& job, ExportHost& host, ExportReporter& reporter, const std::atomic<bool>& terminated,
                  const ExportServices& services);

}  // namespace exporting
