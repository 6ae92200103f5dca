// Everything an export needs, captured when Save is pressed: the request that
// launched the dialog (copies of the rows, so nothing points into the main
// form's tables while the worker reads), the range the previews set, and the
// dialog's options. The worker reads only this; the dialog keeps its own.
#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "export/OutputKinds.h"
#include "storage/RecorderFamily.h"
#include "storage/VodFileRow.h"
#include "storage/records/IndexRecords.h"
#include "telemetry/SnapshotOverlay.h"

namespace exporting {

// The main form's selection that the export dialog is opened for. Only the
// current source's row is set: FileEntry in File Mode; WideEntry, Entry5802
// or Entry in Disk Mode by the disk's format.
struct TExportRequest {
    std::optional<TEntryRow> Entry;
    std::optional<TEntryRowWide> WideEntry;
    int32_t Disk = -1;
    int32_t VideoStandard = 2;  // 1 NTSC, 2 PAL
    uint32_t MuxType = 0;       // 0 off, 1 to 29
    std::optional<TVodFileRow> FileEntry;
    std::optional<TEntryRow5802> Entry5802;  // a row of EntryTable5802, or AlarmEntry5802
};

// The two ends of the range, as the previews and searches leave them.
struct ExportRange {
    int32_t StartBlock = 0;
    int32_t StartPicture = 0;
    int32_t EndBlock = 0;
    int32_t EndPicture = 0;
    uint32_t StartAddress = 0;
    uint32_t EndAddress = 0;
    // 5802 disks walk their stream from this header, the range's ends
    // counted in stream headers from the recording's first (StreamBar).
    std::array<uint8_t, 452> StartStreamHeader{};
    int32_t StartPosition = 0;  // tbStart's header
    int32_t EndPosition = 0;    // tbEnd's header
};

// The batch of Export All, as the AVI export of default-format disks names
// its files from it.
struct ExportBatch {
    bool running = false;     // BatchExport is 1
    int32_t BatchIndex = 0;
    int32_t BatchCount = 0;
    std::string BatchFolder;  // the chosen name without its extension
};

struct ExportJob {
    TExportRequest request;
    ExportRange range;
    ExportKind kind = ExportKind::Avi;  // the dialog's choice
    // What NoxTool and the main form hold when Save is pressed.
    int32_t RecordFormat = 0;
    // The family of the request's recording, as the main form chose it: in
    // Disk Mode the disk's, as recognition found it; in File Mode the
    // recording file's kind. It picks the walk and how the worker reads.
    const storage::RecorderFamily* family = &storage::kDefaultDiskFamily;
    int32_t SelChannel = 0;
    int32_t OsdOn = 0;
    // The dialog's options.
    std::string path;    // edtPath
    std::string prefix;  // edtPrefix, checked to be one name before the job is made
    int32_t quality = 3;  // tbQuality, 1 to 10
    bool size720 = true;  // cbSize720 checked
    ExportBatch batch;
    // The overlay as the main form would draw it into a saved picture; the
    // worker fills in each picture's fix and signals from its own decoding.
    telemetry::SnapshotOverlayState overlay;
    QFont overlayFont;
};

}  // namespace exporting
