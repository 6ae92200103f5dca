#include "export/ExportDispatch.h"

#include <array>
#include <optional>

#include "export/ExportReporter.h"
#include "export/OutputKinds.h"
#include "export/avi/AviPartWriter.h"
#include "export/avi/TAviFileHandle.h"
#include "export/reading/BlockKinds.h"
#include "export/run/ExportRun.h"
#include "export/sinks/AviSink.h"
#include "export/sinks/JpgFilesSink.h"
#include "export/sinks/SaveRawVod.h"
#include "export/walks/Disk5802Walk.h"
#include "export/walks/JpegRecordingWalk.h"
#include "export/walks/Mpeg4GroupWalk.h"
#include "export/walks/WideDiskWalk.h"
#include "platform/Trace.h"
#include "storage/records/BlockRecords.h"

namespace exporting {

// What a walk's family asks of each shape of output made of it.
struct SinkRules {
    AviSinkRules video;
    PictureFileRules files;
};

// A walk over a family's recordings of one format, and what its family asks
// of the outputs.
struct RecordingWalk {
    void (*walk)(ExportRun&, ExportSink&);
    SinkRules rules;
};

namespace {

// A video named for one export, kept when a run fails; Export All of a
// default disk names its videos from the batch and never asks.
constexpr AviSinkRules kSingleAvi{.batchNaming = false,
                                  .unfinished = UnfinishedAvi::Kept,
                                  .saveDisabledWhileAsking = true,
                                  .stopsOnLowSpace = true,
                                  .refusedSoundStops = true,
                                  .keyFrameEvery = kKeyFrameEvery};
constexpr AviSinkRules kBatchAvi{.batchNaming = true,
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
constexpr PictureFileRules kDiskRecordingFiles{.saveDisabledWhileAsking = true, .firstNumber = 1};
constexpr PictureFileRules kFileRecordingFiles{.saveDisabledWhileAsking = false, .firstNumber = 1};
constexpr PictureFileRules kDiskGroupFiles{.saveDisabledWhileAsking = true, .firstNumber = 0};
constexpr PictureFileRules kFileGroupFiles{.saveDisabledWhileAsking = false, .firstNumber = 0};
constexpr PictureFileRules kCameraFiles{.saveDisabledWhileAsking = false, .firstNumber = 0};

constexpr RecordingWalk kDiskRecording{walkDiskRecording, {kBatchAvi, kDiskRecordingFiles}};
constexpr RecordingWalk kDiskGroups{walkMpeg4Groups, {kSingleAvi, kDiskGroupFiles}};
constexpr RecordingWalk kFileRecording{walkRecordingFile, {kSingleAvi, kFileRecordingFiles}};
constexpr RecordingWalk kFileGroups{walkMpeg4Groups, {kSingleAvi, kFileGroupFiles}};
constexpr RecordingWalk kWideRecording{walkWideRecording, {kWideAvi, kCameraFiles}};
constexpr RecordingWalk k5802Recording{walk5802Recording, {k5802Avi, kCameraFiles}};

// The export's row of a family: the kind of block its recordings are made
// of, its walks over JPEG and MPEG-4 recordings, and whether RAW copies its
// recordings' blocks whole. RAW reads a disk recording's blocks through its
// entry row, which a 5802 disk's stream and a recording file have not. A
// recording file of the NVR kind holds wide blocks, walked by their items as
// a wide-format disk's are.
struct FamilyExport {
    const storage::RecorderFamily* family;
    const BlockKind* blocks;
    const RecordingWalk* jpeg;
    const RecordingWalk* mpeg4;
    bool copiesBlocks;
};
constexpr std::array<FamilyExport, 5> kFamilyExports = {{
    {&storage::kDefaultDiskFamily, &kDefaultBlocks, &kDiskRecording, &kDiskGroups, true},
    {&storage::kWideDiskFamily, &kWideBlocks, &kWideRecording, &kWideRecording, true},
    {&storage::kDisk5802Family, &kDefaultBlocks, &k5802Recording, &k5802Recording, false},
    {&storage::kRecordingFileFamily, &kDefaultBlocks, &kFileRecording, &kFileGroups, false},
    {&storage::kNvrFileFamily, &kWideBlocks, &kWideRecording, &kWideRecording, false},
}};

// A family without a row, which no chooser makes, exports as the default disk.
const FamilyExport& exportOf(const storage::RecorderFamily* family) {
    for (const FamilyExport& row : kFamilyExports)
        if (row.family == family) return row;
    return kFamilyExports[0];
}

// An output of pictures: the walk hands each placed picture to the sink.
template <typename Sink, auto rulesOf>
void pictures(ExportRun& run, const RecordingWalk& walk) {
    Sink sink(run, walk.rules.*rulesOf);
    walk.walk(run, sink);
}

void wholeBlocks(ExportRun& run, const RecordingWalk&) { SaveRawVod(run); }

// The kinds of output, in the order the dialog offers them: a video of the
// pictures, a folder of a JPEG file each, and the raw copy of the blocks,
// which the dialog keeps hidden.
constexpr std::array<OutputKind, 3> kOutputs = {{
    {.caption = "AVI",
     .button = "rbAVI",
     .offered = true,
     .resolution = true,
     .naming = OutputNaming::OneFile,
     .extension = kAviExtension,
     .folder = OutputFolder::Avi,
     .nameKey = "Avi_File_Name",
     .defaultName = "AVI",
     .batchNamed = true,
     .copiesBlocks = false,
     .run = pictures<AviSink, &SinkRules::video>},
    {.caption = "JPG",
     .button = "rbJPEG",
     .offered = true,
     .resolution = false,
     .naming = OutputNaming::NumberedFiles,
     .extension = JpgFilesSink::kExtension,
     .folder = OutputFolder::Avi,
     .nameKey = "Jpeg_Path_Name",
     .defaultName = "JPG",
     .batchNamed = false,
     .copiesBlocks = false,
     .run = pictures<JpgFilesSink, &SinkRules::files>},
    {.caption = "RAW",
     .button = "rbDATA",
     .offered = false,
     .resolution = false,
     .naming = OutputNaming::OneFile,
     .extension = kVodExtension,
     .folder = OutputFolder::Data,
     .nameKey = "DATA_File_Name",
     .defaultName = "RAW",
     .batchNamed = false,
     .copiesBlocks = true,
     .run = wholeBlocks},
}};

struct Exporter {
    const FamilyExport& family;
    const RecordingWalk& walk;
    const OutputKind& output;
};

std::optional<Exporter> pickExporter(const ExportJob& job) {
    const OutputKind* output = outputOf(job.kind);
    if (!output) return std::nullopt;
    const FamilyExport& family = exportOf(job.family);
    if (output->copiesBlocks && !family.copiesBlocks) return std::nullopt;
    const RecordingWalk& walk = *(job.RecordFormat == records::kMpeg4RecordFormat ? family.mpeg4 : family.jpeg);
    return Exporter{family, walk, *output};
}

}  // namespace

std::span<const OutputKind> outputKinds() { return kOutputs; }

const OutputKind* outputOf(ExportKind kind) {
    const auto row = size_t(kind);
    return row < kOutputs.size() ? &kOutputs[row] : nullptr;
}

int32_t runExport(const ExportJob& job, ExportHost& host, ExportReporter& reporter, const std::atomic<bool>& terminated,
                  const ExportServices& services) {
    const std::optional<Exporter> exporter = pickExporter(job);
    if (!exporter) return kExportDeclined;
    int32_t result = kExportFailed;
    try {
        ExportRun run(job, host, reporter, terminated, services, *exporter->family.blocks);
        exporter->output.run(run, exporter->walk);
        result = run.result();
        reporter.showProgressControls(false);
    } catch (...) {
        platform::trace("catch it");
    }
    return result;
}

}  // namespace exporting
