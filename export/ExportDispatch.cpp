#include "export/ExportDispatch.h"

#include <array>

#include "export/AviSink.h"
#include "export/Disk5802Walk.h"
#include "export/ExportReporter.h"
#include "export/ExporterFrame.h"
#include "export/Exporters.h"
#include "export/JpegRecordingWalk.h"
#include "export/JpgFilesSink.h"
#include "export/Mpeg4GroupWalk.h"
#include "export/TAviFileHandle.h"
#include "export/WideDiskWalk.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace exporting {
namespace {

// What the sinks make of the job's naming and of a run that did not finish.
constexpr AviSinkRules kBatchAvi{.batchNaming = true,
                                 .unfinished = UnfinishedAvi::Kept,
                                 .saveDisabledWhileAsking = true,
                                 .stopsOnLowSpace = true,
                                 .refusedSoundStops = true,
                                 .keyFrameEvery = kKeyFrameEvery};
constexpr AviSinkRules kSingleAvi{.batchNaming = false,
                                  .unfinished = UnfinishedAvi::Kept,
                                  .saveDisabledWhileAsking = true,
                                  .stopsOnLowSpace = true,
                                  .refusedSoundStops = true,
                                  .keyFrameEvery = kKeyFrameEvery};
// A wide or 5802 camera's video: a failed run leaves no file, and a sound
// chunk the file refuses costs only that sound; the 5802 one makes every
// frame a key frame.
constexpr AviSinkRules kWideAvi{.batchNaming = false,
                                .unfinished = UnfinishedAvi::RemovedWhenFailed,
                                .saveDisabledWhileAsking = false,
                                .stopsOnLowSpace = false,
                                .refusedSoundStops = false,
                                .keyFrameEvery = kKeyFrameEvery};
constexpr AviSinkRules k5802Avi{.batchNaming = false,
                                .unfinished = UnfinishedAvi::RemovedWhenFailed,
                                .saveDisabledWhileAsking = true,
                                .stopsOnLowSpace = false,
                                .refusedSoundStops = false,
                                .keyFrameEvery = 1};
// A JPEG recording's files are numbered from 000001, an MPEG-4 one's and a
// wide or 5802 camera's from 000000; on a disk, Save stays disabled while
// the folder question is open.
constexpr int32_t kFirstRecordingFile = 1;
constexpr int32_t kFirstGroupFile = 0;
constexpr int32_t kFirstCameraFile = 0;
constexpr bool kSaveDisabledWhileAsking = true;

// An exporter as a walk over its family's recording into a sink.
template <auto walk, typename Sink, auto... sinkArgs>
void stages(ExporterFrame& frame) {
    Sink sink(frame, sinkArgs...);
    walk(frame, sink);
}

struct ExporterRow {
    Exporter exporter;
    const char* name;
    void (*run)(ExporterFrame&);  // nullptr only for None, which runs nothing
};

constexpr std::array<ExporterRow, 13> kExporters = {{
    {Exporter::None, "none", nullptr},
    {Exporter::SaveAviFromGops, "SaveAviFromGops", stages<walkMpeg4Groups, AviSink, kSingleAvi>},
    {Exporter::SaveAviFromFile, "SaveAviFromFile", stages<walkRecordingFile, AviSink, kSingleAvi>},
    {Exporter::SaveAviFromDisk, "SaveAviFromDisk", stages<walkDiskRecording, AviSink, kBatchAvi>},
    {Exporter::SaveAviWideDisk, "SaveAviWideDisk", stages<walkWideRecording, AviSink, kWideAvi>},
    {Exporter::SaveAvi5802Disk, "SaveAvi5802Disk", stages<walk5802Recording, AviSink, k5802Avi>},
    {Exporter::SaveJpgFromFileGops, "SaveJpgFromFileGops",
     stages<walkMpeg4Groups, JpgFilesSink, !kSaveDisabledWhileAsking, kFirstGroupFile>},
    {Exporter::SaveJpgFromFile, "SaveJpgFromFile",
     stages<walkRecordingFile, JpgFilesSink, !kSaveDisabledWhileAsking, kFirstRecordingFile>},
    {Exporter::SaveJpgFromDiskGops, "SaveJpgFromDiskGops",
     stages<walkMpeg4Groups, JpgFilesSink, kSaveDisabledWhileAsking, kFirstGroupFile>},
    {Exporter::SaveJpgFromDisk, "SaveJpgFromDisk",
     stages<walkDiskRecording, JpgFilesSink, kSaveDisabledWhileAsking, kFirstRecordingFile>},
    {Exporter::SaveJpgWideDisk, "SaveJpgWideDisk",
     stages<walkWideRecording, JpgFilesSink, !kSaveDisabledWhileAsking, kFirstCameraFile>},
    {Exporter::SaveJpg5802Disk, "SaveJpg5802Disk",
     stages<walk5802Recording, JpgFilesSink, !kSaveDisabledWhileAsking, kFirstCameraFile>},
    {Exporter::SaveRawVod, "SaveRawVod", SaveRawVod},
}};

constexpr bool rowsInEnumOrder() {
    for (size_t i = 0; i < kExporters.size(); ++i)
        if (size_t(kExporters[i].exporter) != i) return false;
    return true;
}
static_assert(rowsInEnumOrder(), "the rows are looked up by their exporter's value");

const ExporterRow& rowOf(Exporter exporter) { return kExporters[size_t(exporter)]; }

// The export's row of a family: its exporters of AVI and JPEG for JPEG and
// MPEG-4 recordings, and of RAW. The RAW kind reads a disk recording's blocks
// through its entry row, which a 5802 disk's stream and a recording file have
// not: there it runs nothing. A recording file of the NVR kind holds wide
// blocks, read by their items as a wide-format disk's are.
struct FamilyExporters {
    const storage::RecorderFamily* family;
    Exporter avi, aviMpeg4, jpg, jpgMpeg4, raw;
};
constexpr std::array<FamilyExporters, 5> kFamilyExporters = {{
    {&storage::kDefaultDiskFamily, Exporter::SaveAviFromDisk, Exporter::SaveAviFromGops, Exporter::SaveJpgFromDisk,
     Exporter::SaveJpgFromDiskGops, Exporter::SaveRawVod},
    {&storage::kWideDiskFamily, Exporter::SaveAviWideDisk, Exporter::SaveAviWideDisk, Exporter::SaveJpgWideDisk,
     Exporter::SaveJpgWideDisk, Exporter::SaveRawVod},
    {&storage::kDisk5802Family, Exporter::SaveAvi5802Disk, Exporter::SaveAvi5802Disk, Exporter::SaveJpg5802Disk,
     Exporter::SaveJpg5802Disk, Exporter::None},
    {&storage::kRecordingFileFamily, Exporter::SaveAviFromFile, Exporter::SaveAviFromGops, Exporter::SaveJpgFromFile,
     Exporter::SaveJpgFromFileGops, Exporter::None},
    {&storage::kNvrFileFamily, Exporter::SaveAviWideDisk, Exporter::SaveAviWideDisk, Exporter::SaveJpgWideDisk,
     Exporter::SaveJpgWideDisk, Exporter::None},
}};

// A family without a row, which no chooser makes, exports as the default disk.
const FamilyExporters& exportersOf(const storage::RecorderFamily* family) {
    for (const FamilyExporters& row : kFamilyExporters)
        if (row.family == family) return row;
    return kFamilyExporters[0];
}

}  // namespace

Exporter pickExporter(const ExportJob& job) {
    const bool mpeg4 = job.RecordFormat == records::kMpeg4RecordFormat;
    const FamilyExporters& family = exportersOf(job.family);
    switch (job.kind) {
        case ExportKind::Avi:
            return mpeg4 ? family.aviMpeg4 : family.avi;
        case ExportKind::Jpg:
            return mpeg4 ? family.jpgMpeg4 : family.jpg;
        case ExportKind::Raw:
            return family.raw;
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
