#include "export/ExportDispatch.h"

#include <array>

#include "export/ExportReporter.h"
#include "export/ExporterFrame.h"
#include "export/Exporters.h"
#include "export/Exporters5802.h"
#include "export/WideDiskExporters.h"
#include "export/SaveAviFromGops.h"
#include "export/SaveJpgFromGops.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

struct ExporterRow {
    Exporter exporter;
    const char* name;
    void (*run)(ExporterFrame&);  // nullptr only for None, which runs nothing
};

constexpr std::array<ExporterRow, 13> kExporters = {{
    {Exporter::None, "none", nullptr},
    {Exporter::SaveAviFromGops, "SaveAviFromGops",
     [](ExporterFrame& frame) { SaveAviFromGops(frame, frame.job().fileMode ? 1 : 0); }},
    {Exporter::SaveAviFromFile, "SaveAviFromFile", SaveAviFromFile},
    {Exporter::SaveAviFromDisk, "SaveAviFromDisk", SaveAviFromDisk},
    {Exporter::SaveAviWideDisk, "SaveAviWideDisk", SaveAviWideDisk},
    {Exporter::SaveAvi5802Disk, "SaveAvi5802Disk", SaveAvi5802Disk},
    {Exporter::SaveJpgFromFileGops, "SaveJpgFromFileGops", SaveJpgFromFileGops},
    {Exporter::SaveJpgFromFile, "SaveJpgFromFile", SaveJpgFromFile},
    {Exporter::SaveJpgFromDiskGops, "SaveJpgFromDiskGops", SaveJpgFromDiskGops},
    {Exporter::SaveJpgFromDisk, "SaveJpgFromDisk", SaveJpgFromDisk},
    {Exporter::SaveJpgWideDisk, "SaveJpgWideDisk", SaveJpgWideDisk},
    {Exporter::SaveJpg5802Disk, "SaveJpg5802Disk", SaveJpg5802Disk},
    {Exporter::SaveRawVod, "SaveRawVod", SaveRawVod},
}};

constexpr bool rowsInEnumOrder() {
    for (size_t i = 0; i < kExporters.size(); ++i)
        if (size_t(kExporters[i].exporter) != i) return false;
    return true;
}
static_assert(rowsInEnumOrder(), "the rows are looked up by their exporter's value");

const ExporterRow& rowOf(Exporter exporter) { return kExporters[size_t(exporter)]; }

// The exporters of one kind in the places of the dispatch tree.
struct KindExporters {
    Exporter fileMpeg4, file, wide, disk5802, diskMpeg4, disk;
};
constexpr KindExporters kAviExporters{Exporter::SaveAviFromGops, Exporter::SaveAviFromFile, Exporter::SaveAviWideDisk,
                                      Exporter::SaveAvi5802Disk, Exporter::SaveAviFromGops, Exporter::SaveAviFromDisk};
constexpr KindExporters kJpgExporters{Exporter::SaveJpgFromFileGops, Exporter::SaveJpgFromFile,
                                      Exporter::SaveJpgWideDisk,     Exporter::SaveJpg5802Disk,
                                      Exporter::SaveJpgFromDiskGops, Exporter::SaveJpgFromDisk};

Exporter pickOfKind(const ExportJob& job, const KindExporters& kind) {
    const bool mpeg4 = job.RecordFormat == records::kMpeg4RecordFormat;
    // A recording file of the NVR kind holds wide blocks, read by their items.
    if (exportsNvrFile(job)) return kind.wide;
    if (job.fileMode) return mpeg4 ? kind.fileMpeg4 : kind.file;
    if (job.wideDiskFlag == 1) return kind.wide;
    if (job.disk5802Flag == 1) return kind.disk5802;
    return mpeg4 ? kind.diskMpeg4 : kind.disk;
}

}  // namespace

// The RAW kind reads a disk recording's blocks through its entry row, which
// File Mode has not: there it runs nothing, as on 5802-family disks.
Exporter pickExporter(const ExportJob& job) {
    switch (job.kind) {
        case ExportKind::Avi:
            return pickOfKind(job, kAviExporters);
        case ExportKind::Jpg:
            return pickOfKind(job, kJpgExporters);
        case ExportKind::Raw:
            return job.fileMode || job.disk5802Flag == 1 ? Exporter::None : Exporter::SaveRawVod;
    }
    return Exporter::None;
}

const char* exporterName(Exporter exporter) { return rowOf(exporter).name; }

int32_t runExport(const ExportJob& job, ExportHost& host, ExportReporter& reporter, const std::atomic<bool>& terminated,
                  const ExportServices& services) {
    const ExporterRow& row = rowOf(pickExporter(job));
    if (row.exporter == Exporter::None) return kExportDeclined;
    int32_t result = kExportFailed;
    try {
        ExporterFrame frame(job, host, reporter, terminated, services);
        row.run(frame);
        result = frame.result();
        reporter.showProgressControls(false);
    } catch (...) {
        platform::trace("catch it");
    }
    return result;
}

}  // namespace exporting
