// Which exporter serves a job: by export kind, the family's row and the
// recording format. The
// thread body runs the exporter picked and reports its result.
#pragma once

#include <atomic>
#include <cstdint>

#include "export/ExportJob.h"
#include "export/ExportServices.h"

namespace exporting {

class ExportHost;
class ExportReporter;

enum class Exporter {
    None,  // RAW on a 5802-family disk, or in File Mode: nothing runs
    SaveAviFromGops,
    SaveAviFromFile,
    SaveAviFromDisk,
    SaveAviWideDisk,
    SaveAvi5802Disk,
    SaveJpgFromFileGops,
    SaveJpgFromFile,
    SaveJpgFromDiskGops,
    SaveJpgFromDisk,
    SaveJpgWideDisk,
    SaveJpg5802Disk,
    SaveRawVod,
};

Exporter pickExporter(const ExportJob& job);
const char* exporterName(Exporter exporter);

// The thread body: runs the exporter the job asks for, hides the progress
// controls after it, and returns the export's result (kExportDeclined when
// nothing ran). Whatever escapes an exporter is traced and ends the run.
int32_t runExport(const ExportJob& job, ExportHost& host, ExportReporter& reporter, const std::atomic<bool>& terminated,
                  const ExportServices& services);

}  // namespace exporting
